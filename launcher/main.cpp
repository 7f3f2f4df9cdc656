// QUILLDEX [DBasName] [/A...] [/D...]: the program the user starts.
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/nesting.h"
#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/quit/quit.h"

#ifndef QUILLDEX_DATA_DIR
#define QUILLDEX_DATA_DIR "."
#endif

int main(int argc, char** argv) {
  // SIGTERM, SIGHUP and SIGINT end the launcher once QDMain or the command it runs has ended.
  quit::CatchSignals();
  dos::Machine dos = dos::Machine::FromProcess();
  // Refused before anything is touched, so that the first launcher's files stay as they are.
  if (launcher::InsideAnotherLauncher(dos)) {
    console::WriteLine(launcher::kAlreadyRunning);
    return automation::Exit(launcher::kAlreadyRunningExitCode);
  }
  launcher::MarkSession(dos);
  // C:\QUILLDEX\ follows the binaries this launcher was started from.
  dos.SetUpPrefix(console::HostProgramDirectory(argc > 0 ? argv[0] : ""), QUILLDEX_DATA_DIR);
  // Host paths become their DOS form, everything else the PC character set.
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(dos.DosArgument(argv[i]));
  return automation::Exit(launcher::RunLauncher(dos, params));
}
