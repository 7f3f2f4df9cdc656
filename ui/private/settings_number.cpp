/*
 * Checks typed text as a number and gives its value, splitting a five-character text that starts
 * with 3 so that its tail can be limited.
 */
#include "ui/private/settings_number.h"

namespace ui::detail {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional sign followed by at least one digit; short enough never to overflow.
bool ParseInteger(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Refuses an empty text and a lone sign.
  if (i == text.size()) return false;
  int v = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    v = v * 10 + (text[i] - '0');
  }
  // The output is written only once the whole text has passed.
  value = negative ? -v : v;
  return true;
}

}  // namespace

NumberCheck SettingsNumber(std::string_view text) {
  NumberCheck result;
  if (text.size() > 5) return result;
  int value = 0;
  if (text.size() == 5) {
    const char first = text[0];
    if (first == '3') {
      // 32767 has the tail 2767 and passes; 32768 has 2768 and is refused.
      if (!ParseInteger(text.substr(1), value) || value >= 2768) return result;
      value += 30000;
    } else if (first == '0' || first == '1' || first == '2') {
      if (!ParseInteger(text, value)) return result;
    } else {
      return result;
    }
  } else if (!ParseInteger(text, value)) {
    return result;
  }
  result.valid = true;
  result.value = value;
  return result;
}

}  // namespace ui::detail
