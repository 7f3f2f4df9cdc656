/*
 * Runs the Export dialog from the first drawing to the finished file. RunExport() builds one
 * ExportBox, whose Run() loop turns keys and clicks into cursor moves, flag changes and field
 * edits, and leaves through Cancel, a request to end or Export(). The loop is steered by cursor_:
 * standing on one of the two text fields opens that field's editor on the next pass, and each
 * editor must move the cursor on to hand control back. The choices collect in o_, which
 * WriteExport() gets together with the box itself as its progress display.
 */
#include "retrieval/export_dialog.h"

#include <array>
#include <string>

#include "config/environment.h"
#include "config/text.h"
#include "ui/box_text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/text_field.h"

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
namespace ex = ui::edit_exit;
namespace f = export_flag;

// The cursor's stops besides the boxes: the two text fields.
constexpr int kDelimiterStop = 14, kFileStop = 15;

// Rows and columns of the box (64, 110)-(420, 390); the buttons stand at x 310-401 from
// y 325 down.
constexpr int kTitleRow = 116, kHintRow = 130, kHeadRow = 146;
// The field boxes go down the left column and the line-break boxes down the right one, 14 pixels
// apart.
constexpr int kFieldX = 80, kBreakX = 250, kFirstBoxRow = 160, kBoxStep = 14;
constexpr int kNamesBoxRow = 300;
constexpr int kDelimiterRow = 212, kFileLabelRow = 230, kFileRow = 244;
constexpr int kCountRow = 318, kClickRow = 332, kWaitRow = 352, kDoneRow = 366;
constexpr int kLabelOffset = 24;  // from a box to its label; the cursor stands between
constexpr int kFieldCursorX = 400;
constexpr char kCursorChar = '\x11';  // a left-pointing triangle
constexpr int kLabelChars = 11;

struct BoxPlace {
  int x = 0, y = 0;
};

// The left column starts with ALL at y 160, so the box two places after it stands at 160 + 14 * 2
// = 188. The right column counts its rows from kEachRecord in the same way, while the box for the
// field names has a row of its own.
BoxPlace PlaceOf(int box) {
  if (box == f::kNames) return {kFieldX, kNamesBoxRow};
  if (box <= f::kParameters) return {kFieldX, kFirstBoxRow + kBoxStep * (box - f::kAll)};
  return {kBreakX, kFirstBoxRow + kBoxStep * (box - f::kEachRecord)};
}

// The tour runs from the key box through the fields and breaks to the delimiter, the file name and
// the names box, then back to the key. Going from kNames straight to kKey steps over ALL, which is
// never a stop. Adding 1 works only while the flags are numbered in this order and the two text
// stops follow the last box.
int NextStop(int stop) {
  if (stop == kFileStop) return f::kNames;
  return stop == f::kNames ? f::kKey : stop + 1;
}

// Mirrors NextStop(): a change to the tour has to be made in both, or Tab and Shift-Tab will
// disagree.
int PreviousStop(int stop) {
  if (stop == f::kNames) return kFileStop;
  return stop == f::kKey ? f::kNames : stop - 1;
}

// Keeps labels taken from the settings from running into the right column; a shorter label comes
// back whole.
std::string Cut(const std::string& label) {
  return label.substr(0, kLabelChars);
}

// Holds the state of one dialog run and doubles as the progress object, so the count appears in
// the same box the choices were made in.
class ExportBox final : public ExportProgress {
 public:
  explicit ExportBox(session::Session& s)
      : s_(s), tk_(s.tk()), box_(tk_.layout.boxes.export_), o_(DefaultExportOptions(s.db)) {
    // The field starts 11 character cells of 8 pixels after the left edge of its label, on the
    // same row.
    delimiter_.x = kBreakX + 11 * 8;
    delimiter_.y = kDelimiterRow;
    delimiter_.max_length = 5;
    delimiter_.text = o_.delimiter;
    file_.x = kBreakX;
    file_.y = kFileRow;
    file_.max_length = 12;
    file_.text = o_.file_name;
  }
  ExportOutcome Run();

  // Starts five character cells into the "Done     0 of " line that Export() draws first, just
  // past the word and its space.
  void ShowDone(int done) override { DrawFaceCount(tk_, kFieldX + 5 * 8, kDoneRow, done); }
  // Whatever input is waiting counts as a wish to stop, which is why Export() flushes the input
  // before writing starts.
  bool Interrupted() override { return ui::InputWaiting(tk_); }

 private:
  std::array<std::string, 14> Labels() const;
  void DrawAll();
  void DrawMarks();
  void MoveCursor(int to);
  void Toggle(int box);
  void EditDelimiter();
  void EditFileName();
  // Tests the press against a band of rows in the right column, both row limits included, so a
  // click on a label or beside a field reaches that field as well.
  bool OnRow(int y1, int y2) const {
    const ui::MouseState& m = tk_.mouse;
    return m.press_y >= y1 && m.press_y <= y2 && m.press_x >= kBreakX - 2 &&
           m.press_x < box_.rect.x2 - 3;
  }
  bool AskOverwrite();
  ExportOutcome Export();
  // Stops 4 pixels short of the Export button, so the messages can be replaced without redrawing
  // the buttons.
  void ClearLeftRows(int y1, int y2) {
    ui::FillRect(tk_,
                 ui::Rect{static_cast<int16_t>(box_.rect.x1 + 4), static_cast<int16_t>(y1),
                          static_cast<int16_t>(tk_.layout.dialogs.export_.export_.x1 - 4),
                          static_cast<int16_t>(y2)},
                 tk_.colours.ButtonColor);
  }

  session::Session& s_;
  ui::Toolkit& tk_;
  const ui::Box& box_;
  ExportOptions o_;
  // These hold the text being edited; o_ receives it only when an editor finishes with it.
  ui::TextField delimiter_, file_;
  int cursor_ = f::kKey;
};

// DrawAll() indexes this array by box number, so the entries must stay in the order of the export
// flags.
std::array<std::string, 14> ExportBox::Labels() const {
  const config::Settings& st = s_.settings;
  return {
      "Include Field Names?", "ALL",
      Cut(st.LineKey),        Cut(st.LineDate),
      Cut(st.LineNotes),      st.LineTopic.empty() ? std::string("Topic/Group") : Cut(st.LineTopic),
      Cut(st.LineSupp1),      Cut(st.LineSupp2),
      Cut(st.LineSupp3),      "Program",
      "Parameters",           "each Record",
      "each Field",           "each NoteLine"};
}

void ExportBox::DrawMarks() {
  for (int box = 0; box < f::kCount; ++box) {
    const BoxPlace p = PlaceOf(box);
    DrawCheckBox(tk_, p.x, p.y, o_.On(box));
  }
}

// Works for the first drawing too, when DrawAll() passes the current stop: the cell is cleared and
// drawn again.
void ExportBox::MoveCursor(int to) {
  ui::PointerHidden hidden(tk_);
  auto cell = [](int stop) {
    if (stop == kDelimiterStop) return BoxPlace{kFieldCursorX, kDelimiterRow};
    if (stop == kFileStop) return BoxPlace{kFieldCursorX, kFileRow};
    const BoxPlace p = PlaceOf(stop);
    // Twelve pixels in lies between the box and its label, which starts at 24.
    return BoxPlace{p.x + 12, p.y + 1};
  };
  // The old cell has to be found and cleared before cursor_ changes, or the previous triangle
  // would stay on the screen.
  const BoxPlace old = cell(cursor_);
  ui::FillRect(tk_,
               ui::Rect{static_cast<int16_t>(old.x), static_cast<int16_t>(old.y),
                        static_cast<int16_t>(old.x + 7), static_cast<int16_t>(old.y + 7)},
               tk_.colours.ButtonColor);
  cursor_ = to;
  const BoxPlace now = cell(cursor_);
  DrawFaceText(tk_, now.x, now.y, std::string(1, kCursorChar));
}

void ExportBox::DrawAll() {
  ui::PointerHidden hidden(tk_);
  ui::DrawBox(tk_, box_);
  DrawBoxTitle(tk_, box_.rect, kTitleRow, "Export");
  DrawFaceText(tk_, 82, kHintRow, "(To reselect ALL, deselect OTHER Fields)");
  DrawFaceText(tk_, kFieldX, kHeadRow, "Fields to Export");
  DrawFaceText(tk_, kBreakX, kHeadRow, "Use line breaks?");
  const std::array<std::string, 14> labels = Labels();
  for (int box = 0; box < f::kCount; ++box) {
    const BoxPlace p = PlaceOf(box);
    DrawFaceText(tk_, p.x + kLabelOffset, p.y + 1, labels[static_cast<std::size_t>(box)]);
  }
  DrawFaceText(tk_, kBreakX, kDelimiterRow, "Delimiter");
  DrawFaceText(tk_, kBreakX, kFileLabelRow, "Export to");
  ui::DrawField(tk_, delimiter_);
  ui::DrawField(tk_, file_);
  std::string count = std::to_string(s_.marks->CountMarked(s_.list->count));
  count += " items selected";
  DrawFaceText(tk_, kFieldX, kCountRow, count);
  DrawFaceText(tk_, kFieldX, kClickRow, "CLICK A BOX, OR TAB/ENTER");
  DrawMarks();
  MoveCursor(cursor_);
}

// Redraws the marks of all boxes, because recomputing ALL can change a second box besides the one
// toggled.
void ExportBox::Toggle(int box) {
  o_.flags[static_cast<std::size_t>(box)] = !o_.On(box);
  o_.RecomputeAll();
  DrawMarks();
}

void ExportBox::EditDelimiter() {
  const uint8_t code = ui::EditField(tk_, delimiter_);
  ui::DrawField(tk_, delimiter_);
  o_.delimiter = delimiter_.text;
  // Going backwards leads to the last line-break box; every other way out of the field leads to
  // the file name. The text is taken over in either case.
  MoveCursor(code == ex::kPrevious ? f::kEachNoteLine : kFileStop);
}

// Stays in the field until the name is acceptable, Esc is pressed or the program is to end. The
// options change only on acceptance, so Export() sees either the default name or one that passed
// the check.
void ExportBox::EditFileName() {
  const std::string previous = file_.text;
  for (;;) {
    const uint8_t code = ui::EditField(tk_, file_);
    // Tested before the name is, so that an unacceptable text cannot hold the loop while the
    // program is ending. The cursor stays put, and Run() sees the same request on its next pass.
    if (ui::QuitRequested(tk_)) return;
    if (code == ex::kEsc) {
      file_.text = previous;
      ui::DrawField(tk_, file_);
      MoveCursor(f::kNames);
      return;
    }
    if (!AcceptableExportName(s_.db, file_.text)) {
      ui::Beep(tk_);
      continue;
    }
    file_.text = config::UpperCase(file_.text);
    ui::DrawField(tk_, file_);
    o_.file_name = file_.text;
    MoveCursor(code == ex::kPrevious ? kDelimiterStop : f::kNames);
    return;
  }
}

bool ExportBox::AskOverwrite() {
  // The directory and the name are joined with nothing between them, so the directory must bring
  // its own separator.
  if (!config::FileExists(s_.dos, s_.db.directory + o_.file_name)) return true;
  {
    ui::PointerHidden hidden(tk_);
    ClearLeftRows(kCountRow, kDoneRow + 8);
    DrawFaceText(tk_, kFieldX, kCountRow, "FILE EXISTS - OVERWRITE?");
    DrawFaceText(tk_, kFieldX, kWaitRow, "Click Export to continue");
    DrawFaceText(tk_, kFieldX, kDoneRow, "Cancel to halt operation");
  }
  ui::Beep(tk_);
  // Keys typed ahead must not answer the question before it has been read.
  ui::FlushInput(tk_);
  auto& b = tk_.layout.dialogs.export_;
  const std::array<ui::Button*, 2> buttons{&b.export_, &b.cancel};
  return ui::WaitForButton(tk_, buttons) == &b.export_;
}

ExportOutcome ExportBox::Export() {
  // A refusal returns an outcome with ran still false and closes the dialog, as Cancel does.
  if (!AskOverwrite()) return {};
  {
    ui::PointerHidden hidden(tk_);
    ClearLeftRows(kCountRow, kDoneRow + 8);
    DrawFaceText(tk_, kFieldX, kWaitRow, "WAIT - Exporting...");
    std::string done = "Done     0 of ";
    done += std::to_string(s_.marks->CountMarked(s_.list->count));
    DrawFaceText(tk_, kFieldX, kDoneRow, done);
  }
  ui::FlushInput(tk_);
  // Cleared first so that a failure left over from earlier output is not taken for one of this
  // export.
  s_.output_failed = s_.pick_list_failed = false;
  ExportOutcome out;
  out.ran = true;
  out.result = WriteExport(s_, o_, *this);
  out.redraw_whole = out.result.failed || s_.pick_list_failed;
  ui::FlushInput(tk_);  // the key that stopped it is spent
  return out;
}

ExportOutcome ExportBox::Run() {
  // Every return below destroys this object, which puts back the screen under the box. For an
  // export that happens after Export() has finished drawing in it.
  ui::Dialog dialog(tk_, box_.rect, ui::Dialog::Under::kRestore);
  DrawAll();
  auto& b = tk_.layout.dialogs.export_;
  dialog.Confine({(b.export_.x1 + b.export_.x2) / 2, (b.export_.y1 + b.export_.y2) / 2});
  ui::FlushInput(tk_);
  const std::array<ui::Button*, 2> buttons{&b.export_, &b.cancel};
  for (;;) {
    if (ui::QuitRequested(tk_)) return {};
    // The field stops are handled before waiting for input, since their editors read the keys
    // themselves.
    if (cursor_ == kDelimiterStop) {
      EditDelimiter();
      continue;
    }
    if (cursor_ == kFileStop) {
      EditFileName();
      continue;
    }
    for (ui::Button* button : buttons) button->clicked = false;
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return {};
    ui::Button* chosen = nullptr;
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      if (code == kc::kTab || code == kc::kDown) {
        MoveCursor(NextStop(cursor_));
      } else if (code == kc::kShiftTab || code == kc::kUp) {
        MoveCursor(PreviousStop(cursor_));
      } else if (code == kc::kEnter) {
        // The cursor never stands on ALL, so Enter cannot toggle it directly.
        Toggle(cursor_);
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
        // Once a button is chosen the rest are not tested, and the boxes and fields below are
        // passed over too.
        if (!chosen && ui::ClickButton(tk_, *button)) chosen = button;
      }
      for (int box = 0; box < f::kCount && !chosen; ++box) {
        if (box == f::kAll) continue;  // "ALL" follows the field boxes by itself
        const BoxPlace p = PlaceOf(box);
        if (!ui::ClickInside(tk_.mouse, CheckBoxRect(p.x, p.y))) continue;
        MoveCursor(box);
        Toggle(box);
        break;
      }
      // Moving the cursor is enough here: the next pass finds it on a field stop and starts the
      // editor.
      if (!chosen && OnRow(kDelimiterRow - 2, kDelimiterRow + 9)) MoveCursor(kDelimiterStop);
      if (!chosen && OnRow(kFileLabelRow - 2, kFileRow + 9)) MoveCursor(kFileStop);
    }
    if (chosen == &b.cancel) return {};
    if (chosen == &b.export_) return Export();
  }
}

}  // namespace

ExportOutcome RunExport(session::Session& s) {
  return ExportBox(s).Run();
}

}  // namespace retrieval
