// The screen fields of the record panel and how a record goes into them and comes back out.
// The record editor works on these fields, and so does every screen that edits something
// record-shaped (the MAIN screen's CurrentRecord, the LIST screen's paste buffer), which is why
// they live below the screens.
//
// Editor field numbers, in Tab order:
//   1 Topic   2 Key   3 first date part (day in UK order, month in US order)   4 the other
//   5 year    6..9 NoteLine1..NoteLine4   10..12 Supp1..Supp3
// Program and Parameters are edited in the program box, not by the record editor, but they
// travel with the fields so that a record can be rebuilt from them alone.
#pragma once

#include <array>
#include <string>

#include "config/settings.h"
#include "store/database.h"
#include "ui/text_field.h"
#include "ui/toolkit.h"

namespace session {

inline constexpr int kFieldCount = 12;
namespace field {
inline constexpr int kTopic = 1, kKey = 2, kFirstDatePart = 3, kSecondDatePart = 4, kYear = 5,
                     kNoteLine1 = 6, kNoteLine4 = 9, kSupp1 = 10, kSupp3 = 12;
}  // namespace field

// Where the note lines and the date sit; the other positions are in record_fields.cpp.
inline constexpr int kNoteLineX = 55;
inline constexpr std::array<int, 4> kNoteLineY = {195, 215, 235, 255};
inline constexpr int kDateX = 472, kDateY = 145;
// The date separators: dashes at x 496 and 536 between the parts.
inline constexpr const char* kDateSeparators = "   -    -";

struct RecordFields {
  config::DateOrder order = config::DateOrder::UK;
  std::array<ui::TextField, kFieldCount> fields;  // editor field n at index n - 1
  ui::TextField program;                          // (75, 185), 40 characters
  ui::TextField parameters;                       // (75, 225), 50 characters
  // The text each field showed when it was last drawn, so that showing another record
  // redraws only the fields whose text differs. Cleared by Invalidate().
  std::array<std::string, kFieldCount> shown;
  std::array<bool, kFieldCount> shown_valid{};

  ui::TextField& operator[](int number) { return fields[static_cast<std::size_t>(number - 1)]; }
  const ui::TextField& operator[](int number) const {
    return fields[static_cast<std::size_t>(number - 1)];
  }
  ui::TextField& Day() { return (*this)[DayNumber()]; }
  ui::TextField& Month() { return (*this)[MonthNumber()]; }
  int DayNumber() const {
    return order == config::DateOrder::UK ? field::kFirstDatePart : field::kSecondDatePart;
  }
  int MonthNumber() const {
    return order == config::DateOrder::UK ? field::kSecondDatePart : field::kFirstDatePart;
  }
  void Invalidate() { shown_valid.fill(false); }
};

// The twelve fields (and Program, Parameters) at their places for the date order; empty.
RecordFields MakeRecordFields(config::DateOrder order);

// The record's texts into the fields: day and month as two digits, the year as four, an
// empty field for 0. Overflows are emptied.
void LoadFields(RecordFields& fields, const store::Record& record);
// The record's texts and date from the fields (status, links and joins are left alone).
// Day, month and year that fail their number check count as 0; a date with exactly one of
// day and month 0 is stored as no date and both fields are emptied. Gives true when it had
// to empty the two date fields (the caller redraws them).
bool RebuildRecord(RecordFields& fields, store::Record& record);

// Draws field n (1..12) with its stored text; the date fields also get their separators
// back (drawing a date part clears the first column of the dash beside it).
void DrawRecordField(ui::Toolkit& tk, RecordFields& fields, int number);
// Draws every field whose text differs from what it showed (all of them after Invalidate).
void DrawChangedFields(ui::Toolkit& tk, RecordFields& fields);

// The record panel's frame as both screens draw it: the panel and its raised Supp panel, the
// labels from the settings, the underlines and the date separators (the fields are left to
// the caller).
void DrawRecordPanelFrame(ui::Toolkit& tk, const config::Settings& settings);

// The date texts as shown: "05", "1995"; "" for 0.
std::string DayOrMonthText(int value);
std::string YearText(int value);

}  // namespace session
