// QDMain, the database program. Started by the launcher, never by the user.
#include <string>
#include <vector>

#include "listscreen/list_screen.h"
#include "mainscreen/main_screen.h"
#include "output/help_panel.h"
#include "platform/automation/trace.h"
#include "platform/dos/dos.h"
#include "platform/quit/quit.h"
#include "platform/video/device.h"
#include "retrieval/finder.h"
#include "shell/file_menu.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  // SIGTERM, SIGHUP and SIGINT end the program as "eXit" does, from wherever it is.
  quit::CatchSignals();
  const std::vector<std::string> params(argv + 1, argv + argc);
  dos::Machine dos = dos::Machine::FromProcess();
  const int code = shell::RunQdMain(
      dos, params, [] { return video::CreateDevice("QDMain"); },
      [](session::Session& s) {
        s.screens.main = std::make_unique<mainscreen::MainScreen>(s);
        s.screens.list = std::make_unique<listscreen::ListScreen>(s);
        s.screens.finder = std::make_unique<retrieval::Finder>(s);
        s.screens.help = std::make_unique<output::HelpScreen>(s);
        s.screens.file_menu = std::make_unique<shell::FileMenu>(s);
      });
  return automation::Exit(code);
}
