// The date picker's state and its rules for keys and clicks on the two calendars, kept apart
// from the drawing so that the rules can be followed move by move.
#pragma once

#include <optional>
#include <string>

#include "retrieval/get_scans.h"
#include "ui/key_code.h"

namespace retrieval {

struct PickerState {
  int day = 1, month = 1;  // chosen on the calendars
  bool all_days = false, all_months = false, undated = false;
  bool day_focus = true;  // which calendar the cursor keys move on
  DateTexts texts{"01", "01", "*"};

  // The day and month texts as the switches say.
  void RefreshTexts();
};

// A picker opened for one date (year "*") or for a range date (year empty); the calendar of
// the first field on the display has the focus.
PickerState OpenPicker(bool range, bool day_first);

// A cursor key on the calendar in focus; false when the key is not one of them.
bool MoveOnCalendar(PickerState& state, ui::KeyCode key);
// A new month: a chosen day the month lacks becomes 1.
void ChooseMonth(PickerState& state, int month);

// The day or month a click on the calendar picks, given the calendar's corner; nullopt when it
// picks none (outside 1..31, or past the last day of the month chosen).
std::optional<int> DayAtClick(const PickerState& state, int x, int y, int left, int top);
int MonthAtClick(int x, int y, int left, int top);

inline constexpr int kDayCellWidth = 26, kDayCellHeight = 12;
inline constexpr int kMonthCellWidth = 49, kMonthCellHeight = 24;

}  // namespace retrieval
