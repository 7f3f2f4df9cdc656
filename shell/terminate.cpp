#include "shell/terminate.h"

#include "session/session.h"
#include "shell/terminate.h"
#include "ui/graphics.h"

namespace shell {

void EndProgram(session::Session& app, int exit_code) {
  if (app.toolkit) ui::CloseGraphics(app.tk());
  if (!app.start_directory.empty()) {
    // Back to the drive and directory the program started in. Nothing can be reported any
    // more at this point, so a failure here is passed over.
    if (app.start_directory.size() >= 2 && app.start_directory[1] == ':') {
      app.dos.SetCurrentDrive(app.start_directory[0]);
    }
    app.dos.ChangeDirectory(app.start_directory);
  }
  throw Termination{exit_code};
}

void Terminate(session::Session& app) {
  EndProgram(app, 0);
}

}  // namespace shell
