#include "stand_ins/printer.h"

#include <string>
#include <vector>

#include "stand_ins/command_syntax.h"

namespace stand_ins {

PrintCommand HostPrintCommand(dos::Machine& dos) {
  std::string command = "lp";
  const auto& variables = dos.host().variables;
  if (auto it = variables.find("QUILLDEX_PRINT");
      it != variables.end() && !Trim(it->second).empty()) {
    command = it->second;
  }
  std::vector<std::string> argv;
  size_t pos = 0;
  while (pos < command.size()) {
    while (pos < command.size() && (command[pos] == ' ' || command[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < command.size() && command[end] != ' ' && command[end] != '\t') ++end;
    if (end > pos) argv.push_back(command.substr(pos, end - pos));
    pos = end;
  }
  return [&dos, argv](std::string_view bytes) {
    const dos::ExecResult run = dos.RunHostWithInput(argv, bytes);
    if (run.error != dos::kOk) return PrintResult::CannotStart;
    return run.exit_code == 0 ? PrintResult::Printed : PrintResult::Failed;
  };
}

}  // namespace stand_ins
