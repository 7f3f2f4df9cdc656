// The three sort orders of records, as texts built from an IndexEntry and compared one way,
// shared by the LIST screen's sort and the sorter of the Database files.
//   key 1  the Key
//   key 2  Year right-aligned in 4, Month in 2, Day in 2 (leading spaces), then the Key
//   key 3  AddOrder right-aligned in 5 (a longer number takes the characters it needs)
// Texts are compared after upper-casing a to z, byte by byte, a prefix first. Spaces sort
// before digits, so undated records come before 1 January and years without a date first.
#pragma once

#include <string>

#include "store/index_entry.h"

namespace store {

enum class SortKey { kKey = 1, kDateAndKey = 2, kAddOrder = 3 };

// The sort text of an entry, at most 62 characters, already upper-cased.
std::string SortText(const IndexEntry& entry, SortKey key);

// <0, 0 or >0 as a comes before, equals or follows b (both as SortText gives them).
int CompareSortTexts(const std::string& a, const std::string& b);

}  // namespace store
