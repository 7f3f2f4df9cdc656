/*
 * Turns keys and clicks into a day or month by arithmetic on grids seven days and four months
 * wide. MoveOnCalendar hands a key to the calendar in focus, and its month moves go through
 * ChooseMonth, which keeps the day within the new month. The texts are derived from the numbers
 * and switches, so RefreshTexts has to follow a change to either.
 */
#include "retrieval/date_picker.h"

#include <algorithm>

#include "config/text.h"
#include "retrieval/retrieval.h"

namespace retrieval {
namespace {

namespace kc = ui::keycode;

std::string TwoDigitText(int n) {
  return config::TwoDigits(n);
}

void MoveDay(PickerState& s, ui::KeyCode key) {
  const int last = LastDayOfMonth(s.month);
  int d = s.day;
  switch (key) {
    case kc::kLeft:
      d = d <= 1 ? last : d - 1;
      break;
    case kc::kRight:
      d = d >= last ? 1 : d + 1;
      break;
    case kc::kUp:
      // Wraps within the same column: from 3 the steps give -4, then 31; in a month of 30 days the
      // last test brings that to 24.
      d -= 7;
      if (d <= 0) d += 35;
      if (d >= 32) d -= 7;
      if (d > last) d -= 7;
      break;
    default:  // Down
      // From 25 the steps give 32, -3 and finally 4; from 24 in a month of 30 days, 31 and then 3.
      d += 7;
      if (d >= 32) d -= 35;
      if (d > last) d -= 28;
      if (d <= 0) d += 7;
      break;
  }
  s.day = d;
}

}  // namespace

void PickerState::RefreshTexts() {
  if (undated) {
    texts.day.clear();
    texts.month.clear();
    return;
  }
  texts.day = all_days ? "* " : TwoDigitText(day);
  texts.month = all_months ? "* " : TwoDigitText(month);
}

PickerState OpenPicker(bool range, bool day_first) {
  PickerState s;
  s.day_focus = day_first;
  s.texts.year = range ? "" : "*";
  return s;
}

void ChooseMonth(PickerState& s, int month) {
  s.month = month;
  if (s.day > LastDayOfMonth(month)) s.day = 1;
  s.RefreshTexts();
}

bool MoveOnCalendar(PickerState& s, ui::KeyCode key) {
  if (key == kc::kTab || key == kc::kShiftTab) {
    s.day_focus = !s.day_focus;
    return true;
  }
  if (key != kc::kLeft && key != kc::kRight && key != kc::kUp && key != kc::kDown) return false;
  if (s.day_focus) {
    MoveDay(s, key);
    s.RefreshTexts();
    return true;
  }
  int m = s.month;
  if (key == kc::kLeft) m = m == 1 ? 12 : m - 1;
  if (key == kc::kRight) m = m == 12 ? 1 : m + 1;
  // The subtraction happens inside the test, and only for this key: 3 becomes -1 and wraps to 11,
  // still in the third column.
  if (key == kc::kUp && (m -= 4) <= 0) m += 12;
  if (key == kc::kDown && (m += 4) > 12) m -= 12;
  ChooseMonth(s, m);
  return true;
}

std::optional<int> DayAtClick(const PickerState& s, int x, int y, int left, int top) {
  // A click 30 pixels right of the corner and 15 below it gives column 2 after one full row, so
  // day 9.
  const int day = (x - left + 1) / kDayCellWidth + 1 + 7 * ((y - top + 1) / kDayCellHeight);
  if (day < 1 || day > 31 || day > LastDayOfMonth(s.month)) return std::nullopt;
  return day;
}

int MonthAtClick(int x, int y, int left, int top) {
  // The column is measured 12 pixels ahead of the cell; a click in the last cell's right edge
  // would otherwise pick the first month of the next row (or a thirteenth month).
  const int row = std::clamp((y - top) / kMonthCellHeight, 0, 2);
  const int column = std::clamp((x - left + 12) / kMonthCellWidth, 0, 3);
  return column + 1 + 4 * row;
}

}  // namespace retrieval
