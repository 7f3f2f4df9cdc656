// QUILLDEX [DBasName] [/A...] [/D...]: the program the user starts.
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/nesting.h"
#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/console/help_option.h"
#include "platform/dos/dos.h"
#include "platform/quit/quit.h"

namespace {

constexpr const char* kUsage =
    "Usage: quilldex [DBASNAME] [/A:n-m | /ALL | /A] [/D]\n"
    "Starts QuillDex, the personal database, on DBASNAME (a Linux or DOS path, without\n"
    "extension; QUILLDEX in the current directory when none is given).\n"
    "  /A:n-m  show records n to m at the start    /ALL  show every record\n"
    "  /A      start without today's records       /D    the other date order for this run\n"
    "The manual: Help, View manual inside QuillDex, or man quilldex.";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = console::AnswerHelpOrVersion(argc, argv, "quilldex", kUsage)) {
    return *answered;
  }
  // SIGTERM, SIGHUP and SIGINT end the launcher once QDMain or the command it runs has ended.
  quit::CatchSignals();
  dos::Machine dos = dos::Machine::FromProcess();
  // Refused before anything is touched, so that the first launcher's files stay as they are.
  if (launcher::InsideAnotherLauncher(dos)) {
    console::WriteLine(launcher::kAlreadyRunning);
    return automation::Exit(launcher::kAlreadyRunningExitCode);
  }
  launcher::MarkSession(dos);
  // C:\QUILLDEX\ follows the suite this launcher was started from, installed or built.
  const dos::SuiteLayout suite =
      dos::FindSuiteLayout(console::HostProgramDirectory(argc > 0 ? argv[0] : ""));
  dos.SetUpPrefix(suite.bin_dir, suite.lib_dir, suite.data_dir);
  // Host paths become their DOS form, everything else the PC character set.
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(dos.DosArgument(argv[i]));
  return automation::Exit(launcher::RunLauncher(dos, params));
}
