// QUILLDEX [DBasName] [/A...] [/D...]: the program the user starts.
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

#ifndef QUILLDEX_DATA_DIR
#define QUILLDEX_DATA_DIR "."
#endif

int main(int argc, char** argv) {
  dos::Machine dos = dos::Machine::FromProcess();
  // C:\QUILLDEX\ follows the binaries this launcher was started from.
  dos.SetUpPrefix(console::HostProgramDirectory(argc > 0 ? argv[0] : ""), QUILLDEX_DATA_DIR);
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string dos_form = dos.ArgumentToDos(arg);
    params.push_back(dos_form == arg ? console::Utf8ToCp437(arg) : dos_form);
  }
  return automation::Exit(launcher::RunLauncher(dos, params));
}
