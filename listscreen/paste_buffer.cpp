// "Buffer": the PasteBuffer editor, drawn over the LIST screen as the record panel and a
// command panel below it, with a check box beside every field that can be pasted.
#include "listscreen/paste_buffer.h"

#include <array>
#include <string>
#include <string_view>

#include "session/carried_state.h"
#include "session/record_editor.h"
#include "session/record_fields.h"
#include "store/database.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace listscreen {
namespace {

namespace pm = session::paste;
namespace ex = ui::edit_exit;
namespace kc = ui::keycode;
namespace fd = session::field;

// Under the record panel, reaching up to the editor's buttons: Program and Parameters with their
// underlines and labels as the program box has them, and the help line.
constexpr ui::Panel kCommandPanel{{20, 291, 620, 404}, false};
constexpr int kCommandX = 75, kProgramY = 303, kParametersY = 343;
constexpr int kProgramLength = 40, kParametersLength = 50;
constexpr int kButtonColumnX = 491;  // the editor's buttons, inside the command panel
constexpr int kHelpLineX = 40, kHelpLineY = 394;
constexpr std::string_view kHelpLine =
    "TO CHECK: CLICK/TAB TO HIGHLIGHT; CLICK/ENTER TO CHECK AND UNCHECK";

constexpr int kBoxSize = 10;
constexpr int kLeftColumnOffset = -20;   // boxes 1..8, from the Topic field's left edge
constexpr int kRightColumnOffset = 170;  // boxes 9..13, from the Supp1 field's left edge
constexpr int kYearBoxBelow = 18;        // box 13 under box 12
constexpr char kHighlight = '\xf9';

ui::Rect BoxAt(int x, int field_y) {
  const int top = field_y - 2;
  return {static_cast<int16_t>(x), static_cast<int16_t>(top),
          static_cast<int16_t>(x + kBoxSize - 1), static_cast<int16_t>(top + kBoxSize - 1)};
}

class BufferEditor {
 public:
  explicit BufferEditor(session::Session& s)
      : s_(s),
        tk_(s.tk()),
        order_(config::EffectiveDateStyle(s.settings)),
        fields_(session::MakeRecordFields(order_)),
        buttons_(s.tk().layout.dialogs.paste_checklist),
        saved_(s.carried.paste_marks) {
    Place(program_, kProgramY, kProgramLength);
    Place(parameters_, kParametersY, kParametersLength);
  }

  void Run();

 private:
  static void Place(ui::TextField& f, int y, int length) {
    f.x = kCommandX;
    f.y = y;
    f.max_length = length;
  }
  session::PasteChecks& Marks() { return s_.carried.paste_marks; }
  store::Record Buffer() const { return {s_.list->paste_index, s_.list->paste_data}; }

  void DrawAll();
  void ShowBuffer();
  void DrawCheckBox(int mark);
  void MoveHighlight(int to);
  void Toggle(int mark);
  void SetAll(uint8_t value);
  // True when the editor is left.
  bool Act(const ui::Button* chosen);
  void EditRec();
  void EditCmd();

  session::Session& s_;
  ui::Toolkit& tk_;
  config::DateOrder order_;
  session::RecordFields fields_;
  decltype(ui::DialogButtons::paste_checklist)& buttons_;
  const session::PasteChecks saved_;  // the marks as they were, for Esc
  ui::TextField program_, parameters_;
  int highlight_ = pm::kTopic;
};

void BufferEditor::DrawAll() {
  ui::PointerHidden hidden(tk_);
  session::DrawRecordPanelFrame(tk_, s_.settings);
  ui::DrawPanel(tk_, kCommandPanel);
  const uint8_t under = tk_.colours.UnderLines;
  for (const ui::TextField* f : {&program_, &parameters_}) {
    ui::DrawLine(tk_, f->x, f->y + 12, f->x + 8 * f->max_length, f->y + 12, under);
  }
  ui::DrawText(tk_, kCommandX, kProgramY + 20, "Program", under);
  ui::DrawText(tk_, kCommandX, kParametersY + 20, "Parameters", under);
  ui::DrawText(tk_, kHelpLineX, kHelpLineY, kHelpLine, under);
  for (const ui::Button* b : {&buttons_.select_all, &buttons_.unselect_all, &buttons_.edit_rec,
                              &buttons_.edit_cmd, &buttons_.accept}) {
    ui::DrawButton(tk_, *b);
  }
  for (int m = 0; m < session::kPasteMarks; ++m) DrawCheckBox(m);

  // The LIST screen's message box, which the next status message draws over again.
  const ui::Panel& status = tk_.layout.list.status;
  ui::DrawPanel(tk_, status);
  ui::DrawShadowText(tk_, status.rect.x1 + 16, status.rect.y1 + 10, "Paste Buffer");
  ui::ForgetStatus(tk_);

  ShowBuffer();
  MoveHighlight(highlight_);
}

void BufferEditor::ShowBuffer() {
  session::LoadFields(fields_, Buffer());
  fields_.Invalidate();
  session::DrawChangedFields(tk_, fields_);
  program_.text = s_.list->paste_data.program.Get();
  parameters_.text = s_.list->paste_data.parameters.Get();
  ui::DrawField(tk_, program_);
  ui::DrawField(tk_, parameters_);
}

void BufferEditor::DrawCheckBox(int mark) {
  const ui::Rect r = PasteCheckBox(mark, order_);
  ui::PointerHidden hidden(tk_);
  ui::FillRect(tk_, r, tk_.colours.BasicBackGround);
  ui::DrawRectangle(tk_, r, tk_.colours.UnderLines);
  if (Marks()[static_cast<std::size_t>(mark)] != 0) {
    ui::DrawText(tk_, r.x1 + 1, r.y1 + 1, "X", tk_.colours.TextColor);
  }
}

void BufferEditor::MoveHighlight(int to) {
  const ui::Rect from = PasteCheckBox(highlight_, order_);
  ui::EraseCells(tk_, from.x1 - 8, from.y1 + 1, 1);
  highlight_ = to;
  const ui::Rect r = PasteCheckBox(highlight_, order_);
  ui::DrawText(tk_, r.x1 - 8, r.y1 + 1, std::string(1, kHighlight), tk_.colours.TextColor);
}

void BufferEditor::Toggle(int mark) {
  uint8_t& m = Marks()[static_cast<std::size_t>(mark)];
  m = m != 0 ? 0 : 1;
  DrawCheckBox(mark);
}

void BufferEditor::SetAll(uint8_t value) {
  Marks().fill(value);
  for (int m = 0; m < session::kPasteMarks; ++m) DrawCheckBox(m);
}

bool BufferEditor::Act(const ui::Button* chosen) {
  if (chosen == &buttons_.select_all) SetAll(1);
  if (chosen == &buttons_.unselect_all) SetAll(0);
  if (chosen == &buttons_.edit_rec) EditRec();
  if (chosen == &buttons_.edit_cmd) EditCmd();
  return chosen == &buttons_.accept;
}

// The record editor on the buffer's contents. What it stores goes into the buffer by the
// rebuild the MAIN screen uses: a day, month or year that fails its number check counts as 0,
// and a date with only one of day and month is no date.
void BufferEditor::EditRec() {
  store::Record r = Buffer();
  session::LoadFields(fields_, r);
  if (session::EditRecord(tk_, fields_, s_.settings.StartEditingAt) ==
      session::EditOutcome::kStored) {
    session::RebuildRecord(fields_, r);
    store::ClampTexts(r);
    s_.list->paste_index = r.index;
    s_.list->paste_data = r.data;
  }
  ShowBuffer();
}

// Program and Parameters in the command panel. A quit request ends the field edit as F2 does,
// and so the edit is kept.
void BufferEditor::EditCmd() {
  const std::string saved_program = program_.text;
  const std::string saved_parameters = parameters_.text;
  ui::TextField* at = &program_;
  tk_.click_column = ui::kNone16;
  for (;;) {
    const uint8_t code = ui::EditField(tk_, *at);
    ui::DrawField(tk_, *at);  // clears the cursor left under a field left by a key
    // 240 is F2 or a click outside the record-panel zones; 245..254 a click in one.
    const bool clicked = (code == ex::kDone || (code >= ex::kFirstZone && code < ex::kPrevious)) &&
                         tk_.mouse.press_count > 0;
    bool accept = false;
    if (code == ex::kEsc) {
      program_.text = saved_program;
      parameters_.text = saved_parameters;
      ui::DrawField(tk_, program_);
      ui::DrawField(tk_, parameters_);
      return;
    }
    if (clicked) {
      const int x = tk_.mouse.press_x, y = tk_.mouse.press_y;
      const ui::Rect& panel = kCommandPanel.rect;
      const bool in_fields = x >= panel.x1 && x < kButtonColumnX && y >= panel.y1 && y <= panel.y2;
      if (in_fields) {
        at = y < (kProgramY + kParametersY) / 2 ? &program_ : &parameters_;
      } else {
        accept = true;  // outside the command panel, or on its buttons
      }
    } else if (code == ex::kDone) {
      accept = true;
    } else if (code == ex::kEnter) {
      if (at == &parameters_) {
        accept = true;
      } else {
        at = &parameters_;
      }
    } else if (code == ex::kNext || code == ex::kPrevious) {
      at = at == &program_ ? &parameters_ : &program_;
    }
    if (accept) {
      tk_.click_column = ui::kNone16;
      s_.list->paste_data.program.Set(program_.text);
      s_.list->paste_data.parameters.Set(parameters_.text);
      return;
    }
  }
}

void BufferEditor::Run() {
  DrawAll();
  ui::FlushInput(tk_);
  const std::array<ui::Button*, 5> all = {&buttons_.edit_rec, &buttons_.edit_cmd,
                                          &buttons_.select_all, &buttons_.unselect_all,
                                          &buttons_.accept};
  for (;;) {
    for (ui::Button* b : all) b->clicked = false;
    tk_.selection = false;
    ui::WaitForInput(tk_);
    // Asked to end: left as Esc leaves it, as every dialog is cancelled.
    if (ui::QuitRequested(tk_)) {
      Marks() = saved_;
      return;
    }
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      if (code == kc::kTab || code == kc::kDown) {
        MoveHighlight((highlight_ + 1) % session::kPasteMarks);
      } else if (code == kc::kShiftTab || code == kc::kUp) {
        MoveHighlight((highlight_ + session::kPasteMarks - 1) % session::kPasteMarks);
      } else if (code == kc::kEnter) {
        Toggle(highlight_);
      } else if (code == kc::kEsc) {
        Marks() = saved_;
        return;
      } else {
        for (ui::Button* b : all) {
          if (!ui::AnswersTo(*b, code)) continue;
          ui::PressButton(tk_, *b);
          if (Act(b)) return;
          break;
        }
      }
      continue;
    }
    bool on_box = false;
    for (int m = 0; m < session::kPasteMarks && !on_box; ++m) {
      if (!ui::ClickInside(tk_.mouse, PasteCheckBox(m, order_))) continue;
      MoveHighlight(m);
      Toggle(m);
      on_box = true;
    }
    if (on_box) continue;
    for (ui::Button* b : all) {
      if (!ui::ClickButton(tk_, *b)) continue;
      if (Act(b)) return;
      break;
    }
  }
}

}  // namespace

ui::Rect PasteCheckBox(int mark, config::DateOrder order) {
  const session::RecordFields f = session::MakeRecordFields(order);
  const int left = f[fd::kTopic].x + kLeftColumnOffset;
  const int right = f[fd::kSupp1].x + kRightColumnOffset;
  switch (mark) {
    case pm::kTopic:
      return BoxAt(left, f[fd::kTopic].y);
    case pm::kKey:
      return BoxAt(left, f[fd::kKey].y);
    case pm::kNoteLine1:
    case pm::kNoteLine2:
    case pm::kNoteLine3:
    case pm::kNoteLine4:
      return BoxAt(left, f[fd::kNoteLine1 + mark - pm::kNoteLine1].y);
    case pm::kProgram:
      return BoxAt(left, kProgramY);
    case pm::kParameters:
      return BoxAt(left, kParametersY);
    case pm::kSupp1:
    case pm::kSupp2:
    case pm::kSupp3:
      return BoxAt(right, f[fd::kSupp1 + mark - pm::kSupp1].y);
    case pm::kDayAndMonth:
      return BoxAt(right, f[f.DayNumber()].y);
    default:
      return BoxAt(right, f[f.DayNumber()].y + kYearBoxBelow);
  }
}

bool EditPasteBuffer(session::Session& s, int /*home_item*/) {
  ui::Toolkit& tk = s.tk();
  if (!s.list->paste_filled()) {
    ui::Beep(tk);
    return false;
  }
  BufferEditor(s).Run();
  const ui::Button& buffer = tk.layout.list.buffer;
  ui::ConfineMouse(tk, ui::kWholeScreen, (buffer.x1 + buffer.x2) / 2, (buffer.y1 + buffer.y2) / 2,
                   false);
  return true;
}

}  // namespace listscreen
