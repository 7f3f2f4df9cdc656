// QDRESET.EXE: clears the "In Use" flag of a Database.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/help_option.h"
#include "platform/dos/dos.h"
#include "tools/reset.h"

int main(int argc, char** argv) {
  // A help or version request is answered here and ends the program before any DOS machine is set
  // up.
  if (const auto answered = console::AnswerHelpOrVersion(
          argc, argv, "qdreset", console::UsageFromLines(tools::ResetUsage()))) {
    return *answered;
  }
  dos::Machine dos = dos::Machine::FromProcess();
  std::vector<std::string> parameters;
  // Starts at 1 because argv[0] is the program's own name.
  for (int i = 1; i < argc; ++i) parameters.push_back(dos.DosArgument(argv[i]));
  return automation::Exit(tools::RunReset(dos, parameters));
}
