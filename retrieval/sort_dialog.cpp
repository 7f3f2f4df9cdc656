/*
 * Shows the Sort box, lets the user choose a scope and one of three sequences, and carries out the
 * choice. SortBox::Run keeps scope_ and key_ up to date from keys and clicks and redraws the marks
 * from them. For the list it calls SortList, passing itself as the progress display that also
 * reports whether input is waiting; for the files it empties the list and hands off to the
 * separate sorter program. RunSort reports ran-and-sorted only for the list.
 */
#include "retrieval/sort_dialog.h"

#include <array>
#include <string>

#include "retrieval/list_sort.h"
#include "store/sort_keys.h"
#include "ui/box_text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace retrieval {

using ui::CheckBoxRect;
using ui::ClearBoxRows;
using ui::DrawBoxTitle;
using ui::DrawCheckBox;
using ui::DrawFaceCount;
using ui::DrawFaceText;
using ui::kCheckBoxSize;
namespace {

namespace kc = ui::keycode;

constexpr uint8_t kHandOffProgram = 2;  // the launcher runs the program itself

// Rows of the box (24, 85)-(418, 225); the buttons stand at x 308-399 from y 165 down, so
// everything as wide as the box (the hints) ends above them.
constexpr int kTitleRow = 90, kScopeRow = 100, kKeyRow = 112, kKeyStep = 11;
// Messages clear the box down to kLastRow, which stops short of the buttons at y 165.
constexpr int kHintRow1 = 146, kHintRow2 = 156, kLastRow = 163;
constexpr int kBoxX = 40, kLabelX = 56, kRightScopeX = 200;
constexpr int kMessageX = 40, kMessageRow1 = 112, kMessageRow2 = 126;
constexpr int kPassCountX = kMessageX + 10 * 8;  // after "Pass 1/2: "

constexpr std::array<const char*, 3> kKeyLabels{"Sort by KEY", "Sort by DATE and KEY",
                                                "Sort by ORDER OF ADDITION"};
// In the same order as kKeyLabels, because key_ indexes both; a change to one needs the same
// change in the other.
constexpr std::array<char, 3> kKinds{store::kSortByKey, store::kSortByDate, store::kSortByAddition};

// SortList calls back into this object while it works, so the box has to stay drawn and alive
// until the sort returns.
class SortBox final : public SortProgress {
 public:
  explicit SortBox(session::Session& s) : s_(s), tk_(s.tk()), box_(tk_.layout.boxes.sort) {}
  SortOutcome Run();

  void ShowPass(int pass) override {
    ui::PointerHidden hidden(tk_);
    ClearBoxRows(tk_, box_.rect, kMessageRow2, kMessageRow2 + 8);
    DrawFaceText(tk_, kMessageX, kMessageRow2, pass == 1 ? "Pass 1/2:" : "Pass 2/2:");
    DrawFaceCount(tk_, kPassCountX, kMessageRow2, 0);
    // Leaves five character cells for the count, from x 120 to 159. ShowDone then rewrites just
    // those cells.
    DrawFaceText(tk_, kPassCountX + 5 * 8, kMessageRow2, " done");
  }
  void ShowDone(int done) override { DrawFaceCount(tk_, kPassCountX, kMessageRow2, done); }
  // Only looks at the input and does not take it; SortTheList discards it after the sort.
  bool Interrupted() override { return ui::InputWaiting(tk_); }

 private:
  void DrawAll();
  void DrawMarks();
  // The third key, number 2, stands at 112 + 2 * 11 = 134.
  int KeyRow(int key) const { return kKeyRow + kKeyStep * key; }
  // Accepts a press anywhere along the row, so the label works as well as the check box. Callers
  // narrow it by x where needed.
  bool ClickedRow(int y) const {
    return tk_.mouse.press_y >= y - 1 && tk_.mouse.press_y <= y + kCheckBoxSize - 1 &&
           tk_.mouse.press_x > box_.rect.x1 + 3 && tk_.mouse.press_x < box_.rect.x2 - 3;
  }
  void ShowMessage(const std::string& line1, const std::string& line2);
  SortOutcome SortTheList();
  void SortTheFiles();

  session::Session& s_;
  ui::Toolkit& tk_;
  const ui::Box& box_;
  SortScope scope_ = SortScope::kList;
  int key_ = 0;  // 0..2
};

// Every mark is drawn from scope_ and key_, so a change of choice needs no separate erasing.
void SortBox::DrawMarks() {
  DrawCheckBox(tk_, kBoxX, kScopeRow, scope_ == SortScope::kList);
  DrawCheckBox(tk_, kRightScopeX, kScopeRow, scope_ == SortScope::kFiles);
  for (int k = 0; k < 3; ++k) DrawCheckBox(tk_, kBoxX, KeyRow(k), key_ == k);
}

void SortBox::DrawAll() {
  ui::PointerHidden hidden(tk_);
  ui::DrawBox(tk_, box_);
  DrawBoxTitle(tk_, box_.rect, kTitleRow, "Sort");
  DrawFaceText(tk_, kLabelX, kScopeRow + 1, "LIST only");
  DrawFaceText(tk_, kRightScopeX + 16, kScopeRow + 1, "Physical FILES on disk");
  for (int k = 0; k < 3; ++k) {
    DrawFaceText(tk_, kLabelX, KeyRow(k) + 1, kKeyLabels[static_cast<std::size_t>(k)]);
  }
  DrawFaceText(tk_, 32, kHintRow1, "Use \x1b/\x1a keys or click above for TYPE of sort");
  DrawFaceText(tk_, 32, kHintRow2, "Click 'BY' box/\x19/\x18/Tab to pick sort SEQUENCE");
  DrawMarks();
}

// Replaces the choices with two lines and holds until the user reacts; title and buttons stay in
// view.
void SortBox::ShowMessage(const std::string& line1, const std::string& line2) {
  {
    // The inner block ends before the wait so that the pointer is visible again while the user is
    // expected to click.
    ui::PointerHidden hidden(tk_);
    ClearBoxRows(tk_, box_.rect, kScopeRow - 1, kLastRow);
    DrawFaceText(tk_, kMessageX, kMessageRow1, line1);
    DrawFaceText(tk_, kMessageX, kMessageRow2, line2);
  }
  ui::Beep(tk_);
  // Keys struck before the message appeared would dismiss it unread. The second flush keeps the
  // dismissing key from reaching whatever runs next.
  ui::FlushInput(tk_);
  ui::WaitForInput(tk_);
  ui::FlushInput(tk_);
}

SortOutcome SortBox::SortTheList() {
  {
    ui::PointerHidden hidden(tk_);
    ClearBoxRows(tk_, box_.rect, kScopeRow - 1, kLastRow);
    DrawFaceText(tk_, kMessageX, kMessageRow1, "WAIT ---- Sorting...");
  }
  // Any waiting input stops the sort, so leftovers from choosing "Sort" are removed before it
  // starts.
  ui::FlushInput(tk_);
  session::ItemList& list = *s_.list;
  const ListSortEnd end = SortList(s_.db, list, kKinds[static_cast<std::size_t>(key_)], *this);
  if (end == ListSortEnd::kFailed) {
    ShowMessage("Sort failed ---- I/O problem!", "Click/Hit any key to continue");
  } else {
    ui::FlushInput(tk_);  // the key that stopped the sort is spent
  }
  // A sort stopped by the user gives false without a message; a failed one gives false after the
  // message.
  return {end == ListSortEnd::kSorted};
}

void SortBox::SortTheFiles() {
  const config::ProgramLocation& sorter = s_.environment.Sorter;
  // Tested before anything is changed, so a missing sorter leaves the list as it was.
  if (!sorter.Found() || !s_.shell) {
    ShowMessage("Unable to locate \"" + sorter.Name + "\"", "Click/Hit any key to continue");
    return;
  }
  // The list holds slot numbers, and these would point at other records once the files are in a
  // new order. The list and the carried flag are both set before the hand-off so that the state is
  // ready when it happens.
  s_.list->Clear();
  s_.carried.resorted_files = true;
  s_.shell->HandOff(kHandOffProgram, sorter.FullName(),
                    SorterParameters(s_.db, kKinds[static_cast<std::size_t>(key_)]));
}

SortOutcome SortBox::Run() {
  ui::Dialog dialog(tk_, box_.rect, ui::Dialog::Under::kRestore);
  DrawAll();
  auto& b = tk_.layout.dialogs.sort;
  dialog.Confine({(b.sort.x1 + b.sort.x2) / 2, (b.sort.y1 + b.sort.y2) / 2});
  ui::FlushInput(tk_);
  const std::array<ui::Button*, 2> buttons{&b.sort, &b.cancel};
  for (;;) {
    // The buttons live in the shared layout, so a click from an earlier round or dialog has to be
    // cleared.
    for (ui::Button* button : buttons) button->clicked = false;
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return {};
    ui::Button* chosen = nullptr;
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      if (code == kc::kLeft || code == kc::kRight) {
        scope_ = code == kc::kLeft ? SortScope::kList : SortScope::kFiles;
      } else if (code == kc::kTab || code == kc::kDown) {
        key_ = (key_ + 1) % 3;
      } else if (code == kc::kShiftTab || code == kc::kUp) {
        // Adding 2 steps back by one modulo 3: 0 becomes 2, and 2 becomes 1.
        key_ = (key_ + 2) % 3;
      } else {
        for (ui::Button* button : buttons) {
          if (!ui::AnswersTo(*button, code)) continue;
          ui::PressButton(tk_, *button);
          chosen = button;
          break;
        }
      }
    } else {
      for (ui::Button* button : buttons) {
        if (ui::ClickButton(tk_, *button)) chosen = button;
      }
      // The rows are tried only when no button took the press.
      if (!chosen && ClickedRow(kScopeRow)) {
        const int middle = (box_.rect.x1 + box_.rect.x2) / 2;
        scope_ = tk_.mouse.press_x < middle ? SortScope::kList : SortScope::kFiles;
      }
      for (int k = 0; k < 3 && !chosen; ++k) {
        if (ClickedRow(KeyRow(k)) && tk_.mouse.press_x < b.sort.x1) key_ = k;
      }
      // The press counts as handled whether or not it hit anything.
      tk_.mouse.press_count = 0;
    }
    if (chosen == &b.cancel) return {};
    if (chosen == &b.sort) {
      if (scope_ == SortScope::kList) return SortTheList();
      SortTheFiles();
      // The file sort, started or not, gives the default outcome, since the list itself was not
      // sorted.
      return {};
    }
    // Reached in every round that does not end the dialog, so the marks follow each change at
    // once.
    DrawMarks();
  }
}

}  // namespace

// Each call builds a new box, which starts at "LIST only" and "Sort by KEY" whatever was chosen
// before.
SortOutcome RunSort(session::Session& s) {
  return SortBox(s).Run();
}

// Joins directory and name with nothing between them, so the directory has to end in its
// separator. "C:\DATA\", "NOTES" and 'x' give "C:\DATA\NOTES x".
std::string SorterParameters(const store::Database& db, char kind) {
  std::string parameters = db.directory;
  parameters += db.name;
  parameters += ' ';
  parameters += kind;
  return parameters;
}

}  // namespace retrieval
