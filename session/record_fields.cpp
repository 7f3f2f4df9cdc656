/*
 * Carries a record's texts and date into the panel's text fields and back, and paints those
 * fields. MakeRecordFields fixes the places and the date order, LoadFields fills the texts,
 * DrawChangedFields paints what differs, and RebuildRecord writes the fields into a record. Day()
 * and Month() pick their field by the date order, so the order must be set before loading.
 * DrawRecordField keeps the copy of what is on screen; drawing the frame does not touch that copy,
 * so the fields need Invalidate() to be painted again over a fresh frame.
 */
#include "session/record_fields.h"

#include <string_view>

#include "config/text.h"
#include "ui/checks.h"
#include "ui/draw.h"

namespace session {
namespace {

void Place(ui::TextField& f, int x, int y, int max_length) {
  f.x = x;
  f.y = y;
  f.max_length = max_length;
}

// A text that fails the check and a valid 0 give the same result, so a caller cannot tell them
// apart.
int NumberOrZero(const std::string& text, int maximum) {
  const ui::NumberCheck check = ui::CheckNumber(text, maximum);
  return check.valid ? check.value : 0;
}

// A label whose last character cell ends at x `end` (inclusive).
void DrawLabelEndingAt(ui::Toolkit& tk, int end, int y, std::string_view label) {
  // Characters are 8 pixels wide: a label of 5 ending at 215 starts at 215 + 1 - 40 = 176.
  const int x = end + 1 - 8 * static_cast<int>(label.size());
  ui::DrawText(tk, x, y, label, tk.colours.UnderLines);
}

void HLine(ui::Toolkit& tk, int x1, int x2, int y, uint8_t colour) {
  ui::DrawLine(tk, x1, y, x2, y, colour);
}

}  // namespace

RecordFields MakeRecordFields(config::DateOrder order) {
  RecordFields f;
  f.order = order;
  Place(f[field::kTopic], 55, 95, 20);
  Place(f[field::kKey], 55, 145, 48);
  // The places belong to the first and second date part, not to day and month, so both date orders
  // share them.
  Place(f[field::kFirstDatePart], kDateX, kDateY, 2);
  Place(f[field::kSecondDatePart], 512, kDateY, 2);
  Place(f[field::kYear], 552, kDateY, 4);
  for (int i = 0; i < 4; ++i) {
    ui::TextField& line = f[field::kNoteLine1 + i];
    Place(line, kNoteLineX, kNoteLineY[static_cast<std::size_t>(i)], 62);
    // Backspace at the start of a note line ends the edit, so that the editor can join it to
    // the line above (on the first line nothing moves); the cursor the editor sets is kept.
    line.continuation = true;
  }
  Place(f[field::kSupp1], 424, 85, 20);
  Place(f[field::kSupp1 + 1], 424, 100, 20);
  Place(f[field::kSupp3], 424, 115, 20);
  Place(f.program, 75, 185, 40);
  Place(f.parameters, 75, 225, 50);
  return f;
}

std::string DayOrMonthText(int value) {
  return value == 0 ? std::string() : config::TwoDigits(value);
}

std::string YearText(int value) {
  if (value == 0) return {};
  std::string text = std::to_string(value);
  // Pads to four digits: 95 gives "0095", 12345 stays as it is. Negative values are left out,
  // since the zeros would land before the minus sign.
  if (value > 0 && text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

void LoadFields(RecordFields& f, const store::Record& r) {
  f[field::kTopic].text = r.data.topic.Get();
  f[field::kKey].text = r.index.key.Get();
  f.Day().text = DayOrMonthText(r.index.day);
  f.Month().text = DayOrMonthText(r.index.month);
  f[field::kYear].text = YearText(r.index.year);
  f[field::kNoteLine1].text = r.data.note_line1.Get();
  f[field::kNoteLine1 + 1].text = r.data.note_line2.Get();
  f[field::kNoteLine1 + 2].text = r.data.note_line3.Get();
  f[field::kNoteLine4].text = r.data.note_line4.Get();
  f[field::kSupp1].text = r.data.supp1.Get();
  f[field::kSupp1 + 1].text = r.data.supp2.Get();
  f[field::kSupp3].text = r.data.supp3.Get();
  f.program.text = r.data.program.Get();
  f.parameters.text = r.data.parameters.Get();
  // Overflow belongs to the texts just replaced and must not travel on with the new record's.
  for (ui::TextField& tf : f.fields) tf.overflow.clear();
  f.program.overflow.clear();
  f.parameters.overflow.clear();
}

// Takes the fields by reference because it may empty the two date fields. Day and month are
// checked here as single numbers; whether the month has that day is for the record editor to
// check.
bool RebuildRecord(RecordFields& f, store::Record& r) {
  r.index.key.Set(f[field::kKey].text);
  r.data.topic.Set(f[field::kTopic].text);
  r.data.program.Set(f.program.text);
  r.data.parameters.Set(f.parameters.text);
  r.data.supp1.Set(f[field::kSupp1].text);
  r.data.supp2.Set(f[field::kSupp1 + 1].text);
  r.data.supp3.Set(f[field::kSupp3].text);
  r.data.note_line1.Set(f[field::kNoteLine1].text);
  r.data.note_line2.Set(f[field::kNoteLine1 + 1].text);
  r.data.note_line3.Set(f[field::kNoteLine1 + 2].text);
  r.data.note_line4.Set(f[field::kNoteLine4].text);

  int day = NumberOrZero(f.Day().text, 31);
  int month = NumberOrZero(f.Month().text, 12);
  bool cleared = false;
  // True when exactly one of the two is 0: day "05" with an empty month drops both. With both 0
  // the fields are left alone, and the year is stored by itself either way.
  if ((day == 0) != (month == 0)) {
    day = month = 0;
    f.Day().text.clear();
    f.Month().text.clear();
    cleared = true;
  }
  // The maxima above (31, 12 and 32767) keep these narrowing casts from losing anything.
  r.index.day = static_cast<uint8_t>(day);
  r.index.month = static_cast<uint8_t>(month);
  r.index.year = static_cast<int16_t>(NumberOrZero(f[field::kYear].text, 32767));
  return cleared;
}

void DrawRecordField(ui::Toolkit& tk, RecordFields& f, int number) {
  ui::DrawField(tk, f[number]);
  if (number == field::kFirstDatePart || number == field::kSecondDatePart) {
    ui::DrawText(tk, kDateX, kDateY, kDateSeparators, tk.colours.TextColor);
  }
  const std::size_t i = static_cast<std::size_t>(number - 1);
  // A copy, because the field's text is edited in place and DrawChangedFields must compare it with
  // what was painted.
  f.shown[i] = f[number].text;
  f.shown_valid[i] = true;
}

void DrawRecordPanelFrame(ui::Toolkit& tk, const config::Settings& set) {
  ui::PointerHidden hidden(tk);
  ui::DrawPanel(tk, tk.layout.main.record);
  ui::DrawPanel(tk, tk.layout.panels.supp);

  DrawLabelEndingAt(tk, 215, 115, set.LineTopic);
  ui::DrawText(tk, 360, 85, set.LineSupp1, tk.colours.UnderLines);
  ui::DrawText(tk, 360, 100, set.LineSupp2, tk.colours.UnderLines);
  ui::DrawText(tk, 360, 115, set.LineSupp3, tk.colours.UnderLines);
  DrawLabelEndingAt(tk, 439, 165, set.LineKey);
  DrawLabelEndingAt(tk, 584, 165, set.LineDate);
  DrawLabelEndingAt(tk, 586, 275, set.LineNotes);

  const uint8_t under = tk.colours.UnderLines;
  // Each underline spans its field at 8 pixels a character: Topic's 20 take 160 pixels, 55 to 214.
  // A new length in MakeRecordFields needs a new end here.
  HLine(tk, 55, 214, 107, under);
  HLine(tk, 55, 438, 157, under);
  HLine(tk, kDateX, 583, 157, under);
  for (int y : kNoteLineY) HLine(tk, kNoteLineX, 584, y + 12, under);
  ui::DrawText(tk, kDateX, kDateY, kDateSeparators, tk.colours.TextColor);
}

// Drawing goes through DrawRecordField, which updates the shown copy, so a second call with the
// same texts paints nothing.
void DrawChangedFields(ui::Toolkit& tk, RecordFields& f) {
  for (int n = 1; n <= kFieldCount; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    if (!f.shown_valid[i] || f.shown[i] != f[n].text) DrawRecordField(tk, f, n);
  }
}

}  // namespace session
