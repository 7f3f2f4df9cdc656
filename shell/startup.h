// QDMain's start-up and the whole program.
//
// Library `shell` at a glance:
//   shell/startup.h        RunQdMain, StartUp, OpenDatabaseOrEnd, Autoget, ShowFirstScreen
//   shell/main_loop.h      MainLoop, WaitCommand, RunCommand, ClearCommands, ConfirmAgain,
//                          RedrawMainScreen, DrawWholeMainScreen (the MAIN command table)
//   shell/commands.h       Command, DecodeMainKey (the key map)
//   shell/caption.h        DrawCaption and its texts
//   shell/reporter.h       ShellReporter (the session's shell services), NewSession
//   shell/reports.h        ReportFileError, ReportCommandError, ReportCorruption
//   shell/error_table.h    the operation table, DosErrorText, the hand-off operation numbers
//   shell/terminate.h      Termination, Terminate, EndProgram
//   shell/hand_off.h       HandOff, DosShell, RunRecordProgram, the state and list files
//   shell/state_file.h     the 2897-byte state record
//   shell/command_line.h   QDMain's command line
//
// The start-up, in this order: the memory blocks and the start directory; the built-in
// defaults and the outside programs; the command line (and the refusal without the
// launcher's "L@" mark); the settings; the check of DBasName; the screens and graphics; the
// state of the previous run taken back from the hand-off files; the Database opened and
// claimed; the first screen (Autoget, a record range or every record); the command loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/video/device.h"
#include "session/session.h"

namespace shell {

using DeviceFactory = std::function<std::unique_ptr<video::Device>()>;
// Plugs the screens into the session, once its toolkit exists.
using ScreenInstaller = std::function<void(session::Session&)>;

inline constexpr std::string_view kInvalidDatabaseName =
    "Invalid drive, path, or filename - Cannot open database";

// The start-up up to the first screen. Gives an exit code when the program ends before anything is
// drawn (0 without the launcher's mark or with a bad DBasName, 1 when graphics cannot be
// started); nullopt when the first screen is up and the command loop may start. Later ends
// unwind as Termination.
std::optional<int> StartUp(session::Session& app, const std::vector<std::string>& params,
                           const DeviceFactory& make_device,
                           const ScreenInstaller& install_screens = {});

// OpenDatabase with the open-failure dialog; No or Cancel there (or a fatal failure) ends the
// program without closing anything (Terminate). Used at start-up and by the File menu.
void OpenDatabaseOrEnd(session::Session& app);

// Autoget at start-up and after another Database is opened: "Autogetting.........", today's
// records (else the previous ItemList, else every live record), then the first screen.
void Autoget(session::Session& app);
// The LIST screen when the ItemList is not empty, else the MAIN screen.
void ShowFirstScreen(session::Session& app);

// The whole program: start-up, then the command loop until the program ends. Catches the
// Termination unwind (the only place besides tests that does) and gives the exit code.
int RunQdMain(dos::Machine& dos, const std::vector<std::string>& params,
              const DeviceFactory& make_device, const ScreenInstaller& install_screens = {});

}  // namespace shell
