/*
 * Validates typed numbers and dates; CheckDate runs both of its texts through CheckNumber before
 * it compares day with month.
 */
#include "ui/checks.h"

#include <optional>
#include <string>

#include "config/settings.h"

namespace ui {

NumberCheck CheckNumber(std::string_view text, int maximum) {
  if (text.empty()) return {true, 0};
  std::string digits(text);
  // Blanks in front become zeros, so " 7" is read as "07"; a blank after a digit stays and fails
  // the test below.
  for (std::size_t i = 0; i < digits.size() && digits[i] == ' '; ++i) digits[i] = '0';
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  const std::optional<int16_t> n = config::SettingsNumber(digits);
  if (!n || *n > maximum) return {};
  return {true, *n};
}

bool CheckDate(std::string_view month_text, std::string_view day_text) {
  const NumberCheck day = CheckNumber(day_text, 31);
  const NumberCheck month = CheckNumber(month_text, 12);
  if (!day.valid || !month.valid) return false;
  switch (month.value) {
    // An empty text counts as 0, so two empty fields pass here, while a day without a month fails.
    case 0:
      return day.value == 0;
    case 2:
      return day.value >= 1 && day.value <= 29;
    case 4:
    case 6:
    case 9:
    case 11:
      return day.value >= 1 && day.value <= 30;
    default:
      return day.value >= 1 && day.value <= 31;
  }
}

}  // namespace ui
