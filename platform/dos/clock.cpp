// The date and time "DOS" reports: QUILLDEX_CLOCK when set, else the host's local time.
#include <time.h>

#include <optional>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos {
namespace {

bool IsLeap(int year) {
  // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be known to be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// 0 = Sunday, for the proleptic Gregorian calendar.
int DayOfWeek(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day comes last in its year.
  // For 2024-03-01 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

// Does no bounds check of its own; ParseClock has fixed the length at 19 before calling it.
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// "YYYY-MM-DDTHH:MM:SS"; nullopt when it is not a valid date and time of that form.
std::optional<DateTime> ParseClock(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  DateTime t;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
      !Digits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  // The month range is tested before DaysInMonth uses it as an index. A second of 60 is refused
  // here, while Now turns it into 59.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  t.day_of_week = DayOfWeek(t.year, t.month, t.day);
  t.hundredths = 0;
  return t;
}

DateTime Machine::Now() const {
  // A fixed clock is returned as it stands; no elapsed time is added.
  if (fixed_clock_) return *fixed_clock_;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  t.day_of_week = local.tm_wday;
  // Nanoseconds to hundredths, rounded down: 987,654,321 gives 98, and the result stays within 0
  // to 99.
  t.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return t;
}

}  // namespace dos
