// COMMAND.COM: the command interpreter of the suite.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "stand_ins/interpreter.h"

// Converts the arguments after the program name to code page 437, has CommandMain run them against
// this process's DOS machine, and exits with its result.
int main(int argc, char** argv) {
  dos::Machine dos = dos::Machine::FromProcess();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(console::Utf8ToCp437(argv[i]));
  return automation::Exit(stand_ins::CommandMain(dos, arguments));
}
