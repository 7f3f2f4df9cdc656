// The program context of QDMain: one plain struct that owns everything a run works with (the
// DOS machine, the screen device and toolkit, the settings, the open Database, the ItemList
// block and SelectionMarks, the run state carried across hand-offs) and is passed explicitly
// to every part of the program.
//
// Ending the program: Terminate (shell/terminate.h) and HandOff (shell/hand_off.h) never
// return. They unwind to the program's main by throwing shell::Termination, which only
// RunQdMain (shell/startup.h) and tests catch. Nothing else may catch it: no catch (...)
// anywhere else, and no noexcept function may call a screen, a store operation or a report.
//
// Library `shell` at a glance:
//   shell/app.h            App, Termination, MarkRecordAreaDrawnOver, ShownJoins
//   shell/screen_hooks.h   ScreenHooks: the screens and commands other parts plug in
//                          (record panel, LIST screen, Get, Search, File menu, Help ...),
//                          JoinsView, GetOutcome
//   shell/startup.h        RunQdMain, StartUp, OpenDatabaseOrEnd, Autoget, ShowFirstScreen
//   shell/main_loop.h      MainLoop, WaitCommand, RunCommand, ClearCommands, ConfirmAgain,
//                          RedrawMainScreen, DrawWholeMainScreen
//   shell/commands.h       Command, DecodeMainKey (the key map)
//   shell/caption.h        DrawCaption and its texts
//   shell/reports.h        ReportFileError, ReportCommandError, ReportCorruption
//   shell/error_table.h    the operation table, DosErrorText, the hand-off operation numbers
//   shell/terminate.h      Terminate, EndProgram
//   shell/hand_off.h       HandOff, DosShell, RunRecordProgram, the state and list files
//   shell/state_file.h     the 2897-byte state record
//   shell/command_line.h   QDMain's command line
//   shell/reporter.h       the store's FailureReporter and open-failure dialog
//   shell/main_screen_hooks.h   the MAIN screen plugged into the hooks
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "config/environment.h"
#include "config/settings.h"
#include "platform/dos/dos.h"
#include "platform/video/device.h"
#include "session/carried_state.h"
#include "session/item_list.h"
#include "shell/command_line.h"
#include "shell/reporter.h"
#include "shell/screen_hooks.h"
#include "shell/state_file.h"
#include "store/database.h"
#include "ui/toolkit.h"

namespace shell {

// The unwind of a program end; exit_code 0 (normal or fatal end) or 69 (hand-off).
struct Termination {
  int exit_code = 0;
};

inline constexpr int kHandOffExitCode = 69;

struct App {
  explicit App(dos::Machine& dos_in);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  dos::Machine& dos;
  config::Settings settings;
  config::Environment environment;
  CommandLine command_line;
  std::string start_directory;  // the current directory when QDMain began
  dos::DateTime today;          // as last read from the system clock

  // Created when the screens are laid out (start-up step 7).
  std::unique_ptr<video::Device> device;
  std::unique_ptr<ui::Toolkit> toolkit;
  ui::Toolkit& tk() { return *toolkit; }

  store::Database db;
  std::unique_ptr<session::ItemList> list;         // the 65,032-byte block
  std::unique_ptr<session::SelectionMarks> marks;  // the 32,000-byte block
  session::ListModes modes;                        // SelectMode, JoinMode
  session::CarriedState carried;

  // The last-activity marker of the MAIN screen: 'E' after a full record panel draw; 'X'
  // after an error report, 'L' the LIST screen, 'D' a delete, 'B' a backup ...
  char last_activity = ' ';
  // Failure flags of the reports; callers clear them before and test them after.
  bool output_failed = false;
  bool pick_list_failed = false;
  int last_reported_operation = 0;  // the operation number of the last file failure shown

  ShellReporter reporter;  // the store's FailureReporter and open-failure dialog
  ScreenHooks hooks;       // the screens and commands other parts plug in
};

// Records that something drew over the record area (see ScreenHooks::record_area_drawn_over).
void MarkRecordAreaDrawnOver(App& app, char marker);
// The Joins panel as the MAIN screen shows it (no joins while no MAIN screen is plugged in).
JoinsView ShownJoins(const App& app);

}  // namespace shell
