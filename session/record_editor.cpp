#include "session/record_editor.h"

#include <algorithm>
#include <string>

#include "ui/buttons.h"
#include "ui/checks.h"
#include "ui/input.h"
#include "ui/status.h"

namespace session {
namespace {

constexpr int kNoteLength = 62;

bool IsNoteField(int number) {
  return number >= field::kNoteLine1 && number <= field::kNoteLine4;
}

bool IsZone(uint8_t code) {
  return code >= ui::edit_exit::kFirstZone && code < ui::edit_exit::kFirstZone + kZoneFields.size();
}

// Codes that leave the field (and so have to pass its check).
bool Leaves(uint8_t code) {
  namespace ex = ui::edit_exit;
  return code == ex::kNext || code == ex::kEnter || code == ex::kPrevious || code == ex::kDone ||
         IsZone(code);
}

// Splits text into the line (its first 62 characters) and the overflow (at most 255 more).
void Spread(ui::TextField& line, const std::string& text) {
  line.text = text.substr(0, std::min<std::size_t>(text.size(), kNoteLength));
  line.overflow =
      text.size() > kNoteLength ? text.substr(kNoteLength, ui::kMaxOverflow) : std::string();
}

ui::TextField& Note(RecordFields& f, int n) {
  return f[field::kNoteLine1 + n - 1];
}

void DrawNotes(ui::Toolkit& tk, RecordFields& f) {
  for (int n = field::kNoteLine1; n <= field::kNoteLine4; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    if (!f.shown_valid[i] || f.shown[i] != f[n].text) DrawRecordField(tk, f, n);
  }
}

// Backspace at the start of note line n (2..4): line n joins the end of line n - 1.
void JoinNoteLine(ui::Toolkit& tk, RecordFields& f, int n) {
  ui::TextField& above = Note(f, n - 1);
  ui::TextField& line = Note(f, n);
  const int join_point = static_cast<int>(above.text.size()) + 1;
  Spread(above, above.text + line.text + line.overflow);
  line.text.clear();
  line.overflow.clear();
  above.cursor = join_point;
  above.keep_cursor = true;
  DrawNotes(tk, f);
}

// Enter on note line n (1..3): the line breaks at the cursor and what overflows each line
// moves on to the front of the next one.
void BreakNoteLine(ui::Toolkit& tk, RecordFields& f, int n) {
  ui::TextField& line = Note(f, n);
  const std::size_t cut =
      static_cast<std::size_t>(std::clamp(line.cursor - 1, 0, static_cast<int>(line.text.size())));
  line.overflow = (line.text.substr(cut) + line.overflow).substr(0, ui::kMaxOverflow);
  line.text.resize(cut);
  for (int i = n; i <= 3; ++i) {
    ui::TextField& from = Note(f, i);
    if (from.overflow.empty()) continue;
    ui::TextField& next = Note(f, i + 1);
    Spread(next, from.overflow + next.text + next.overflow);
    from.overflow.clear();
  }
  ui::TextField& below = Note(f, n + 1);
  below.cursor = 1;
  below.keep_cursor = true;
  DrawNotes(tk, f);
}

// A day the month does not have (31 April, 30 February): leaving the second date part refuses
// it, but the record can be stored from any field, so storing checks it again. A part that
// fails its number check, or a date with only one part, is stored as no date instead.
bool ImpossibleDate(const RecordFields& f) {
  const ui::NumberCheck day = ui::CheckNumber(f[f.DayNumber()].text, 31);
  const ui::NumberCheck month = ui::CheckNumber(f[f.MonthNumber()].text, 12);
  return day.valid && month.valid && day.value != 0 && month.value != 0 &&
         !ui::CheckDate(f[f.MonthNumber()].text, f[f.DayNumber()].text);
}

// The day, month and year texts of the fields.
struct DateTexts {
  std::string first, second, year;
};

DateTexts DateOf(const RecordFields& f) {
  return {f[field::kFirstDatePart].text, f[field::kSecondDatePart].text, f[field::kYear].text};
}

}  // namespace

bool FieldCheckPasses(const RecordFields& f, int number) {
  switch (number) {
    case field::kFirstDatePart:
      return ui::CheckNumber(f[number].text, f.order == config::DateOrder::UK ? 31 : 12).valid;
    case field::kSecondDatePart:
      return ui::CheckDate(f[f.MonthNumber()].text, f[f.DayNumber()].text);
    case field::kYear:
      return ui::CheckNumber(f[number].text, 32767).valid;
    default:
      return true;
  }
}

EditOutcome EditRecord(ui::Toolkit& tk, RecordFields& f, int start_field) {
  namespace ex = ui::edit_exit;
  for (ui::TextField& tf : f.fields) {
    tf.overflow.clear();
    tf.keep_cursor = false;
  }
  tk.click_column = ui::kNone16;
  int current = std::clamp(start_field, 1, kFieldCount);
  const DateTexts date_before = DateOf(f);

  while (true) {
    const uint8_t code = ui::EditField(tk, f[current]);
    // The editor leaves its cursor under a field it left by a key; drawing clears it.
    DrawRecordField(tk, f, current);
    if (code == ex::kEsc) return EditOutcome::kAbandoned;
    if (ui::QuitRequested(tk)) {
      // The program is asked to end: what was typed is stored as F2 would store it. Where F2
      // would be refused (the field's check fails) nobody is left to correct the field, so
      // that part of the date is put back as it was before the edit: every text typed is
      // kept, and the date stored is one the record could have.
      const bool field_fails =
          current >= field::kKey && current <= 11 && !FieldCheckPasses(f, current);
      if (field_fails && current == field::kYear) {
        f[field::kYear].text = date_before.year;
        DrawRecordField(tk, f, field::kYear);
      } else if (field_fails || ImpossibleDate(f)) {
        f[field::kFirstDatePart].text = date_before.first;
        f[field::kSecondDatePart].text = date_before.second;
        DrawRecordField(tk, f, field::kFirstDatePart);
        DrawRecordField(tk, f, field::kSecondDatePart);
      }
      return EditOutcome::kStored;
    }

    if (IsNoteField(current)) {
      const int n = current - field::kNoteLine1 + 1;
      if (code == ex::kBackspaceAtStart) {
        if (n == 1) {  // nothing above to join: the cursor stays at the start
          f[current].cursor = 1;
          f[current].keep_cursor = true;
        } else {
          JoinNoteLine(tk, f, n);
          --current;
        }
        continue;
      }
      if (code == ex::kEnter && n <= 3) {
        BreakNoteLine(tk, f, n);
        ++current;
        continue;
      }
    }
    if (!Leaves(code)) continue;

    if (current >= field::kKey && current <= 11 && !FieldCheckPasses(f, current)) {
      const bool clears = current == field::kSecondDatePart &&
                          (code == ex::kPrevious || code == ex::kFirstZone + 5 /* the date zone */);
      if (!clears) {
        ui::Beep(tk);
        tk.click_column = ui::kNone16;  // edited again from its end, not from a click elsewhere
        continue;
      }
      f[field::kFirstDatePart].text.clear();
      f[field::kSecondDatePart].text.clear();
      DrawRecordField(tk, f, field::kFirstDatePart);
      DrawRecordField(tk, f, field::kSecondDatePart);
    }

    const bool stores = code == ex::kDone || (code == ex::kEnter && current == kFieldCount);
    if (stores && ImpossibleDate(f)) {
      ui::Beep(tk);
      tk.click_column = ui::kNone16;
      // The editor stays open on the date, where the user can correct it.
      if (current != field::kFirstDatePart && current != field::kSecondDatePart) {
        current = field::kFirstDatePart;
      }
      continue;
    }

    if (IsZone(code)) {
      current = kZoneFields[static_cast<std::size_t>(code - ex::kFirstZone)];
    } else if (stores) {
      return EditOutcome::kStored;
    } else if (code == ex::kNext) {
      current = current == kFieldCount ? 1 : current + 1;
    } else if (code == ex::kEnter) {
      ++current;
    } else if (code == ex::kPrevious) {
      current = current == 1 ? kFieldCount : current - 1;
    }
  }
}

}  // namespace session
