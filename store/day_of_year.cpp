/*
 * Turns a month and day into a date chain by table lookup plus addition.
 */
#include "store/day_of_year.h"

#include <array>

namespace store {

namespace {
// Days before each month, index 0 being "undated".
constexpr std::array<int, 13> kDaysBefore = {0,   0,   31,  60,  91,  121, 152,
                                             182, 213, 244, 274, 305, 335};
}  // namespace

int DayOfYear(int month, int day) {
  if (month < 0 || month > 12) return -1;
  return kDaysBefore[month] + day;
}

int ChainOfDate(int month, int day) {
  if (day < 0 || day > 31) return -1;
  const int chain = DayOfYear(month, day);
  // 31 December gives 335 + 31 = 366, the last chain accepted; a bad month arrives here as -1.
  return IsChain(chain) ? chain : -1;
}

}  // namespace store
