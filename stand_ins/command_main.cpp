// `command` as a program: "/C line" runs the line, anything else an interactive session.
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "stand_ins/interpreter.h"

namespace stand_ins {
namespace {

// The interactive session is the host login shell, started in the current directory with no
// arguments at all: no user text ever reaches a host shell.
int InteractiveSession(dos::Machine& dos) {
  std::string shell = "/bin/sh";
  const auto& variables = dos.host().variables;
  if (auto it = variables.find("SHELL");
      it != variables.end() && !it->second.empty() && it->second.front() == '/') {
    shell = it->second;
  }
  const dos::Result<std::string> program = dos.DosPathOfHost(shell);
  if (!program.ok()) {
    console::WriteLine("Bad command or file name");
    return program.error;
  }
  const dos::ExecResult result = dos.Run(program.value, "");
  if (result.error != dos::kOk) {
    console::WriteLine("Bad command or file name");
    return result.error;
  }
  return result.exit_code;
}

bool IsRunSwitch(const std::string& argument) {
  return argument.size() >= 2 && argument[0] == '/' && (argument[1] == 'C' || argument[1] == 'c');
}

}  // namespace

int CommandMain(dos::Machine& dos, const std::vector<std::string>& arguments) {
  size_t run = 0;
  while (run < arguments.size() && !IsRunSwitch(arguments[run])) ++run;
  if (run == arguments.size()) return InteractiveSession(dos);
  std::vector<std::string> line;
  if (arguments[run].size() > 2) line.push_back(arguments[run].substr(2));  // "/CECHO"
  line.insert(line.end(), arguments.begin() + static_cast<long>(run) + 1, arguments.end());
  Interpreter interpreter(dos, HostPrintCommand(dos));
  return interpreter.RunCommandLine(CommandLineOfArguments(line));
}

}  // namespace stand_ins
