// The checks applied to numeric fields after editing.
#pragma once

#include <string_view>

namespace ui {

struct NumberCheck {
  bool valid = false;
  int value = 0;
};

// Leading blanks count as "0"; then only digits, read by the settings number rule, at most
// `maximum`. An empty text is valid with value 0.
NumberCheck CheckNumber(std::string_view text, int maximum);
// Whether the day and month texts form a valid date; month 0 with day 0 is the empty date.
// February allows 29 days in every year.
bool CheckDate(std::string_view month, std::string_view day);

}  // namespace ui
