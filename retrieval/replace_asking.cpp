/*
 * Puts one match of a running replacement on screen and turns the user's button into an answer.
 * AskAboutMatch draws the record through Draw, waits for a button and remembers the pointer's
 * place for the next question. Draw fills a fresh set of panel fields from the record on each
 * call, so replacements already made in that record show. Later drawing covers earlier: record
 * panel, then the program panel if the match is there, then the match itself.
 */
#include "retrieval/replace_asking.h"

#include <array>
#include <string>

#include "session/record_fields.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/text_field.h"

namespace retrieval {
namespace {

constexpr int kHeadingY = 74, kRecordX = 30, kUpdatedX = 130;
constexpr int kAnswerTextX = 270;
constexpr int kProgramField = 9, kParametersField = 10;

// Right-aligned in `width` cells with leading blanks; empty for 0 or less.
std::string RightAligned(int value, std::size_t width) {
  // A date part of 0 leaves its field blank; 7 in two cells gives " 7". The size test also keeps
  // the unsigned subtraction from wrapping.
  if (value <= 0) return {};
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void Underline(ui::Toolkit& tk, int x1, int x2, int y) {
  ui::DrawLine(tk, x1, y, x2, y, tk.colours.UnderLines);
}

// The program box's face without its buttons: the two fields with their underlines and labels.
void DrawProgramPanel(ui::Toolkit& tk, session::RecordFields& fields) {
  ui::DrawShadowedPanel(tk, ui::Panel{tk.layout.boxes.program_check.rect, false});
  ui::DrawField(tk, fields.program);
  Underline(tk, 75, 395, 197);
  ui::DrawText(tk, 75, 205, "Program", tk.colours.UnderLines);
  ui::DrawField(tk, fields.parameters);
  Underline(tk, 75, 475, 237);
  ui::DrawText(tk, 75, 245, "Parameters", tk.colours.UnderLines);
}

// Program and Parameters have to be tested first, because RecordPanelField answers 0 for them,
// which is no field number of the record panel. The result refers into fields, which must outlive
// it.
const ui::TextField& FieldOfMatch(session::RecordFields& fields, int replace_field) {
  if (replace_field == kProgramField) return fields.program;
  if (replace_field == kParametersField) return fields.parameters;
  return fields[RecordPanelField(replace_field)];
}

void Draw(session::Session& s, const ReplaceMatch& m) {
  ui::Toolkit& tk = s.tk();
  session::RecordFields fields = session::MakeRecordFields(config::EffectiveDateStyle(s.settings));
  session::LoadFields(fields, m.record);
  // The date as the run loads it: day and month with a leading blank, not a nought.
  fields.Day().text = RightAligned(m.record.index.day, 2);
  fields.Month().text = RightAligned(m.record.index.month, 2);
  fields[session::field::kYear].text = RightAligned(m.record.index.year, 4);

  ui::PointerHidden hidden(tk);
  session::DrawRecordPanelFrame(tk, s.settings);
  for (int n = 1; n <= session::kFieldCount; ++n) session::DrawRecordField(tk, fields, n);
  if (!fields.program.text.empty()) ui::DrawText(tk, 445, 164, "*", tk.colours.UnderLines);
  const bool program_match = m.field == kProgramField || m.field == kParametersField;
  if (program_match) DrawProgramPanel(tk, fields);

  std::string heading = "RECORD ";
  // Slots count from 0 and the heading from 1, so slot 0 reads "RECORD 1".
  heading += std::to_string(m.slot + 1);
  ui::DrawText(tk, kRecordX, kHeadingY, heading, tk.colours.TextColor);
  std::string updated = std::to_string(m.updated);
  updated += " UPDATED";
  ui::DrawText(tk, kUpdatedX, kHeadingY, updated, tk.colours.TextColor);

  const ui::TextField& f = FieldOfMatch(fields, m.field);
  // A character cell is 8 pixels wide: a match at position 3 of length 4 covers x from f.x + 24 to
  // f.x + 55, both included.
  const int x = f.x + 8 * m.position;
  ui::FillRect(tk,
               {static_cast<int16_t>(x), static_cast<int16_t>(f.y),
                static_cast<int16_t>(x + 8 * m.length - 1), static_cast<int16_t>(f.y + 10)},
               tk.colours.BasicBackGround);
  const std::string text = ReplaceFieldText(m.record, m.field);
  ui::DrawText(
      tk, x, f.y,
      text.substr(static_cast<std::size_t>(m.position), static_cast<std::size_t>(m.length)),
      tk.colours.MessageColor);

  auto& b = tk.layout.dialogs.replace;
  const std::array<std::pair<ui::Button*, const char*>, 3> answers{
      {{&b.confirm_u, "UPDATE"}, {&b.confirm_s, "SKIP"}, {&b.confirm_c, "CANCEL"}}};
  for (const auto& [button, label] : answers) {
    ui::DrawButton(tk, *button);
    ui::DrawText(tk, kAnswerTextX, (button->y1 + button->y2) / 2 - 3, label, tk.colours.TextColor);
  }
}

}  // namespace

// The additions rely on the four note lines, and likewise the three Supp fields, having
// consecutive panel numbers: 4 gives kNoteLine1 + 2 and 8 gives kSupp1 + 2.
int RecordPanelField(int replace_field) {
  if (replace_field == 0) return session::field::kTopic;
  if (replace_field == 1) return session::field::kKey;
  if (replace_field <= 5) return session::field::kNoteLine1 + replace_field - 2;
  if (replace_field <= 8) return session::field::kSupp1 + replace_field - 6;
  return 0;
}

ReplaceAnswer AskAboutMatch(session::Session& s, const ReplaceMatch& m, AskingPointer& pointer) {
  ui::Toolkit& tk = s.tk();
  Draw(s, m);
  // Input that arrived before the match was drawn is dropped, so that it cannot answer a question
  // the user has not yet seen.
  ui::FlushInput(tk);
  // Both values are empty until the first answer of a run, so the first question leaves the
  // pointer where it is.
  if (pointer.x && pointer.y) tk.device.SetPointer(*pointer.x, *pointer.y);
  auto& b = tk.layout.dialogs.replace;
  const std::array<ui::Button*, 3> all{&b.confirm_u, &b.confirm_s, &b.confirm_c};
  ui::Button* chosen = ui::WaitForButton(tk, all);
  pointer.x = ui::MouseX(tk);
  pointer.y = ui::MouseY(tk);
  if (chosen == &b.confirm_u) return ReplaceAnswer::kUpdate;
  if (chosen == &b.confirm_s) return ReplaceAnswer::kSkip;
  return ReplaceAnswer::kCancel;
}

}  // namespace retrieval
