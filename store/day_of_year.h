// The date chain of a day and month: its day of the year on a leap-year calendar.
#pragma once

namespace store {

// DayOfYear(month, day) = day + the days before month on a leap-year calendar. Month 0
// (undated) counts like January, so an undated record (0, 0) falls on chain 0. Day and month
// are not checked against each other (31 February is chain 62). Defined for months 0 to 12
// only: any other month gives -1.
int DayOfYear(int month, int day);

// The chain a stored day and month select, or -1 when they select none (a month above 12,
// a day above 31, as in a deleted slot or a damaged entry).
int ChainOfDate(int month, int day);

inline bool IsChain(int chain) {
  return chain >= 0 && chain < 367;
}

}  // namespace store
