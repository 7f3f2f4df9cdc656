// QDIni, the settings editor: edits QUILLDEX.INI on the graphics screen.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/help_option.h"
#include "platform/dos/dos.h"
#include "platform/quit/quit.h"
#include "platform/video/device.h"
#include "settings_editor/command_line.h"
#include "settings_editor/qdini.h"

int main(int argc, char** argv) {
  if (const auto answered = console::AnswerHelpOrVersion(
          argc, argv, "qdini", console::UsageFromLines(qdini::kHelpText))) {
    return *answered;
  }
  // SIGTERM, SIGHUP and SIGINT end the program at once, unsaved: nobody may be there to answer
  // the save question that the window's close button asks.
  quit::CatchSignals();
  dos::Machine dos = dos::Machine::FromProcess();
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(dos.DosArgument(argv[i]));
  const int code = qdini::RunQdIni(dos, params, [] { return video::CreateDevice("QDIni"); });
  return automation::Exit(code);
}
