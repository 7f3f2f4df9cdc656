// The MAIN-screen command loop: each pass waits for one key or click, turns it into one
// command through the key map and the button table, checks the command's guards and runs it.
// The LIST screen, Get, Search and the dialogs have loops of the same shape and share
// ClearCommands and the input wait.
#pragma once

#include "session/session.h"
#include "shell/commands.h"
#include "ui/button.h"

namespace shell {

struct ChosenCommand {
  Command command = Command::kNone;
  session::JoinsMove move = session::JoinsMove::kForward;  // kJoinsPanel
  int click_y = 0;           // kJoinsPanel after a click: the pointer's y
  bool run_at_once = false;  // kExec from F4
};

// Discards every waiting key and the mouse presses, clears every command flag (the clicked
// flags of every screen's buttons) and the toolkit's selection flag.
void ClearCommands(session::Session& app);
// Waits until a key of the key map is typed or a command button, the "Join" button or the
// Joins panel is clicked. Keys of a button show that button pressed. A quit request (a signal,
// the window's close button) chooses "eXit".
ChosenCommand WaitCommand(session::Session& app);
// Runs one command with its guards, status messages and confirmation.
void RunCommand(session::Session& app, const ChosenCommand& chosen);
// "Ready", then commands until the program ends ("eXit" closes the Database and ends; a
// hand-off or a fatal report ends it too). A refusal that says why ("FILE FULL ...", "No
// matching entries located", "Fully retraced") stays until the next key or click. Never
// returns.
[[noreturn]] void MainLoop(session::Session& app);

// "(Click again to confirm)": after the status message, one more input confirms only when it
// is one of the two keys (the button is then shown pressed) or a click on the same button.
// A quit request cancels.
bool ConfirmAgain(session::Session& app, ui::Button& button, ui::KeyCode key, ui::KeyCode other_key = 0);

// The MAIN screen redrawn below its top panels, with the record, the caption and the
// clipboard strip; used when another screen or a dialog has drawn over it.
void RedrawMainScreen(session::Session& app);
// The whole MAIN screen from its frame up.
void DrawWholeMainScreen(session::Session& app);

}  // namespace shell
