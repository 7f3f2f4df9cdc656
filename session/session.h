// The session: everything one run of the database program works with, owned in one place and
// passed explicitly to every part of it: the DOS machine, the settings and outside programs,
// the screen device and toolkit, the open Database, the ItemList block and SelectionMarks, the
// list modes, the state carried across hand-offs, and the screens and shell services plugged
// in. Each screen keeps its own state beside it (the MAIN screen its fields and joins panel).
#pragma once

#include <memory>
#include <string>

#include "config/environment.h"
#include "config/settings.h"
#include "platform/dos/dos.h"
#include "platform/video/device.h"
#include "session/carried_state.h"
#include "session/item_list.h"
#include "session/screens.h"
#include "store/database.h"
#include "ui/toolkit.h"

namespace session {

// Last-activity markers: what drew over the record area last. Drawing the record panel in full
// sets kRecordPanel; anything else that draws there sets its own letter, so that the next
// ShowRecord draws the panel in full again.
namespace activity {
inline constexpr char kRecordPanel = 'E', kListScreen = 'L', kDelete = 'D', kErrorReport = 'X',
                      kBackup = 'B', kProgramBox = 'P', kFreeSpace = 'F', kNone = ' ';
}  // namespace activity

struct Session {
  explicit Session(dos::Machine& dos_in);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  dos::Machine& dos;
  config::Settings settings;
  config::Environment environment;
  std::string start_directory;  // the current directory when the program began
  dos::DateTime today;          // as last read from the system clock

  // Made when the screens are laid out at start-up.
  std::unique_ptr<video::Device> device;
  std::unique_ptr<ui::Toolkit> toolkit;
  ui::Toolkit& tk() { return *toolkit; }

  store::Database db;
  std::unique_ptr<ItemList> list;         // the 65,032-byte block
  std::unique_ptr<SelectionMarks> marks;  // the 32,000-byte block
  ListModes modes;                        // SelectMode, JoinMode
  CarriedState carried;

  // Search and replace's two texts, kept for the next time it opens during the run.
  struct ReplaceTexts {
    std::string replace, with;
  } replace_texts;

  char last_activity = activity::kNone;
  // Failure flags of the reports; callers clear them before and test them after.
  bool output_failed = false;
  bool pick_list_failed = false;
  int last_reported_operation = 0;  // the operation number of the last file failure shown

  // The shell's services (also the Database's reporter) and the screens plugged in.
  std::unique_ptr<ShellServices> shell;
  Screens screens;
};

// Gives the session its shell services, which also report the Database's failures.
void InstallShell(Session& s, std::unique_ptr<ShellServices> shell);

// Records that something drew over the record area ('X' after an error report, ' ' after a
// redraw of the MAIN screen), so that the next ShowRecord draws the panel in full.
void MarkRecordAreaDrawnOver(Session& s, char marker);
// The Joins panel as the MAIN screen shows it (no joins while no MAIN screen is plugged in).
JoinsView ShownJoins(const Session& s);

}  // namespace session
