/*
 * Builds the callable that feeds bytes to a host print program and reduces the run to a
 * PrintResult.
 */
#include "stand_ins/printer.h"

#include <string>
#include <vector>

namespace stand_ins {

PrintCommand HostPrintCommand(dos::Machine& dos) {
  std::string program = "lp";
  const auto& variables = dos.host().variables;
  if (auto it = variables.find("QUILLDEX_PRINT"); it != variables.end() && !it->second.empty()) {
    program = it->second;
  }
  // The program name is captured by value, the machine by reference.
  return [&dos, program](std::string_view bytes) {
    const dos::ExecResult run = dos.RunHostWithInput({program}, bytes);
    if (run.error != dos::kOk) return PrintResult::CannotStart;
    return run.exit_code == 0 ? PrintResult::Printed : PrintResult::Failed;
  };
}

}  // namespace stand_ins
