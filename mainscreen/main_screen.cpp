// The MAIN screen as the session sees it: each command of the interface is one record
// operation of this library.
#include "mainscreen/main_screen.h"

#include "mainscreen/mainscreen.h"

namespace mainscreen {

MainScreen::MainScreen(session::Session& session_in)
    : session(session_in),
      tk(session_in.tk()),
      dos(session_in.dos),
      settings(session_in.settings),
      db(session_in.db),
      items(*session_in.list),
      modes(session_in.modes) {
  screen.fields = session::MakeRecordFields(config::EffectiveDateStyle(settings));
}

void MainScreen::ShowRecord() {
  mainscreen::ShowRecord(*this);
}

void MainScreen::ClearFields() {
  screen.fields = session::MakeRecordFields(config::EffectiveDateStyle(settings));
  session::MarkRecordAreaDrawnOver(session, activity::kNone);
}

// Not drawn: the Get panel is over the record area, and the MAIN screen draws the fields when
// it comes back.
void MainScreen::KeepAskedDate(const std::string& day, const std::string& month,
                               const std::string& year) {
  screen.fields.Day().text = day;
  screen.fields.Month().text = month;
  screen.fields[session::field::kYear].text = year;
}

session::JoinsView MainScreen::Joins() const {
  return {screen.joins.count, screen.joins.highlighted, screen.joins.origin};
}

void MainScreen::AddBlankRecord() {
  mainscreen::AddBlankRecord(*this);
}

void MainScreen::DeleteShownRecord() {
  mainscreen::DeleteShownRecord(*this);
}

void MainScreen::ModifyShownRecord() {
  mainscreen::ModifyShownRecord(*this);
}

void MainScreen::StepItem(bool forward) {
  mainscreen::StepItem(*this, forward ? Direction::kNext : Direction::kPrevious);
}

void MainScreen::StartJoin() {
  mainscreen::StartJoin(*this);
}

void MainScreen::CancelJoin() {
  mainscreen::CancelJoin(*this);
}

void MainScreen::MoveJoinHighlight(session::JoinsMove move) {
  if (move == session::JoinsMove::kToClickedRow) {
    ClickJoinsPanel(*this);  // the row under the pointer
  } else {
    mainscreen::MoveJoinHighlight(*this, move == session::JoinsMove::kForward);
  }
}

void MainScreen::FollowJoin() {
  mainscreen::FollowJoin(*this);
}

void MainScreen::Retrace() {
  mainscreen::Retrace(*this);
}

void MainScreen::BreakJoin() {
  mainscreen::BreakJoin(*this);
}

void MainScreen::PasteRecord() {
  mainscreen::PasteRecord(*this);
}

void MainScreen::RedateToToday() {
  mainscreen::RedateToToday(*this);
}

void MainScreen::ProgramBox(bool run_at_once) {
  mainscreen::ProgramBox(*this, run_at_once);
}

void MainScreen::FreeSpaceReport() {
  mainscreen::FreeSpaceReport(*this);
}

}  // namespace mainscreen
