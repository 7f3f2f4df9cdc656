/*
 * Converts between a stored record and the text fields on the screen, and draws those fields.
 * LoadFields turns a record into texts, DrawChangedFields paints the ones that differ from what
 * was last drawn, and RebuildRecord turns the texts back into a record. A date part of 0 means
 * "not set" and is shown as empty text. Field numbers start at 1, while the arrays remembering
 * what is on the screen start at 0.
 */
#include "mainscreen/record_fields.h"

#include "config/text.h"
#include "ui/checks.h"
#include "ui/draw.h"

namespace mainscreen {
namespace {

void Place(ui::TextField& f, int x, int y, int max_length) {
  f.x = x;
  f.y = y;
  f.max_length = max_length;
}

// Text that fails the check counts as 0, the same value as a date part that is not set.
int NumberOrZero(const std::string& text, int maximum) {
  const ui::NumberCheck check = ui::CheckNumber(text, maximum);
  return check.valid ? check.value : 0;
}

}  // namespace

// The two short date boxes have fixed places whatever the order; the order is stored so that Day()
// and Month() can pick the right box.
RecordFields MakeRecordFields(config::DateOrder order) {
  RecordFields f;
  f.order = order;
  Place(f[field::kTopic], 55, 95, 20);
  Place(f[field::kKey], 55, 145, 48);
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
  // Pads to four digits, so 87 becomes "0087"; a negative year is left unpadded, since zeros would
  // land before its sign.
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
  // Clears leftover overflow from the record shown before. Program and Parameters are not in the
  // fields array, so they are cleared separately.
  for (ui::TextField& tf : f.fields) tf.overflow.clear();
  f.program.overflow.clear();
  f.parameters.overflow.clear();
}

// Returns true when it has emptied the day and month texts, which tells the caller to draw the
// changed fields again.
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
  // Day and month are kept only as a pair. With day "12" and an empty month the values are 12 and
  // 0, so both become 0 and both texts are cleared; the year is kept.
  if ((day == 0) != (month == 0)) {
    day = month = 0;
    f.Day().text.clear();
    f.Month().text.clear();
    cleared = true;
  }
  r.index.day = static_cast<uint8_t>(day);
  r.index.month = static_cast<uint8_t>(month);
  // 32767 is the largest value an int16_t holds, so the cast cannot overflow.
  r.index.year = static_cast<int16_t>(NumberOrZero(f[field::kYear].text, 32767));
  return cleared;
}

void DrawRecordField(ui::Toolkit& tk, RecordFields& f, int number) {
  ui::DrawField(tk, f[number]);
  // The separators belong to the date as a whole, so drawing either short part draws them again.
  if (number == field::kFirstDatePart || number == field::kSecondDatePart) {
    ui::DrawText(tk, kDateX, kDateY, kDateSeparators, tk.colours.TextColor);
  }
  const std::size_t i = static_cast<std::size_t>(number - 1);
  f.shown[i] = f[number].text;
  f.shown_valid[i] = true;
}

void DrawChangedFields(ui::Toolkit& tk, RecordFields& f) {
  for (int n = 1; n <= kFieldCount; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    // A field is also drawn when its remembered text is not valid, as after the panel has been
    // cleared, even if the text is unchanged.
    if (!f.shown_valid[i] || f.shown[i] != f[n].text) DrawRecordField(tk, f, n);
  }
}

}  // namespace mainscreen
