// The screens of the program as the command loops and the other screens see them: one small
// interface per screen, saying what it draws and which commands it carries out. A command is
// called only once its guards (JoinMode, SelectMode, an empty list, a full file) have been
// checked by the loop that owns the command table; the screen does the work.
//
// The program plugs its screens into Session::screens; a screen left out (not built yet, or
// left out by a test) is refused with a beep, as a command that is not allowed is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/reporting.h"

namespace session {

// The Joins panel as the record panel shows it.
struct JoinsView {
  int count = 0;            // joins shown, 0..8
  int highlighted = 32767;  // row 1..8, or 32767 for none
  int origin = 32767;       // the row pointing back, or 32767
};

// Which way the Joins panel highlight moves.
enum class JoinsMove { kForward, kBackward, kToClickedRow };

// What Get and Search report back to the loop.
struct GetOutcome {
  bool found = false;
  bool cancelled = false;
};

// The MAIN screen's record panel and the commands on the record shown.
class MainScreenView {
 public:
  virtual ~MainScreenView() = default;

  // --- what it draws -----------------------------------------------------------------------
  // Reads the ItemList's current item into the CurrentRecord and draws it, with the joins
  // panel, the Program marker and the item counter; with an empty list, the empty panel.
  virtual void ShowRecord() = 0;
  // Empties the fields (start-up, before the first screen).
  virtual void ClearFields() = 0;
  virtual JoinsView Joins() const = 0;

  // --- the commands it carries out ----------------------------------------------------------
  virtual void AddBlankRecord() = 0;
  virtual void DeleteShownRecord() = 0;  // after the confirmation
  virtual void ModifyShownRecord() = 0;  // the record editor
  virtual void StepItem(bool forward) = 0;
  virtual void StartJoin() = 0;   // JoinMode on, when the record can take a join
  virtual void CancelJoin() = 0;  // JoinMode off
  // Moves the joins highlight; for kToClickedRow, to the row under the pointer (a click on the
  // highlighted row follows that join).
  virtual void MoveJoinHighlight(JoinsMove move) = 0;
  virtual void FollowJoin() = 0;
  virtual void Retrace() = 0;        // the retrace stack is not empty
  virtual void BreakJoin() = 0;      // after the confirmation
  virtual void PasteRecord() = 0;    // after the confirmation
  virtual void RedateToToday() = 0;  // Ctrl-R, with a current item
  virtual void ProgramBox(bool run_at_once) = 0;
  virtual void FreeSpaceReport() = 0;  // once after a backup
  // A Get of one date: the asked day, month and year texts go into the record panel's date
  // fields, where they stay until a record is loaded into them.
  virtual void KeepAskedDate(const std::string& day, const std::string& month,
                             const std::string& year) = 0;
};

class ListScreenView {
 public:
  virtual ~ListScreenView() = default;
  virtual void Show() = 0;  // the LIST screen, until the user leaves it
};

class FinderView {
 public:
  virtual ~FinderView() = default;
  virtual GetOutcome Get() = 0;     // the Get panel
  virtual GetOutcome Search() = 0;  // keyword search
};

class FileMenuView {
 public:
  virtual ~FileMenuView() = default;
  virtual void Show() = 0;
};

// Which screen opened the help panel: it decides the opening text and the subject buttons.
enum class HelpCaller { kMain, kList };

class HelpView {
 public:
  virtual ~HelpView() = default;
  // The help panel, until the user leaves it; the calling screen redraws itself afterwards.
  virtual void Show(HelpCaller caller) = 0;
};

// What the program shell does for the parts below it: the store's failure reports and its
// open-failure question (answered in the shell's boxes), and the hand-off of the record's
// program to the launcher.
class ShellServices : public store::FailureReporter, public store::OpenFailureDialog {
 public:
  // Checks the CurrentRecord's Program and hands it over (the program then ends); returns,
  // after a beep, only when the Program cannot be run.
  virtual void RunRecordProgram() = 0;
  // Hands the program over to a DOS shell after the user confirmed it; the program then ends
  // and the launcher starts it again when the shell is left.
  virtual void DosShell() = 0;
  // Hands a command of the given kind (2 a program, 3 a batch file) over to the launcher, as
  // the physical sort hands over the sorter; the program then ends. Returns only where no
  // program can end (a test's services).
  virtual void HandOff(uint8_t /*kind*/, std::string_view /*program*/,
                       std::string_view /*parameters*/) {}
};

// The screens plugged in.
struct Screens {
  std::unique_ptr<MainScreenView> main;
  std::unique_ptr<ListScreenView> list;
  std::unique_ptr<FinderView> finder;
  std::unique_ptr<FileMenuView> file_menu;
  std::unique_ptr<HelpView> help;
};

}  // namespace session
