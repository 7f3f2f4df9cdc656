// The sort texts that order records by one of three keys, shared by the list sort and the
// sorter of the files, so that both put the same records in the same order.
//
//   kind 'K'  the Key
//   kind 'D'  Year right-aligned in 4, Month in 2, Day in 2 (leading spaces), then the Key
//   kind 'A'  AddOrder right-aligned in 5 (a longer number takes the characters it needs)
//
// Texts are compared after upper-casing the letters a to z, byte by byte as unsigned
// characters; a text that is a prefix of a longer one comes first. Spaces come before digits,
// so months and days of a year fall in calendar order and an undated record comes before the
// first of January.
#pragma once

#include <string>
#include <string_view>

#include "store/index_entry.h"

namespace store {

inline constexpr char kSortByKey = 'K', kSortByDate = 'D', kSortByAddition = 'A';

// The sort text of a record (at most 62 characters for the values a record can hold). An
// unknown kind sorts by the Key.
std::string SortText(const IndexEntry& entry, char kind);
// The same text already upper-cased, ready for CompareUpperSortTexts: what a sort keeps in
// memory for each record so that no comparison upper-cases again.
std::string UpperSortText(const IndexEntry& entry, char kind);
// UpperSortText added to the end of out, for sorts that keep many texts in one block.
void AppendUpperSortText(const IndexEntry& entry, char kind, std::string& out);

// Negative, zero or positive as a sorts before, with or after b.
int CompareSortTexts(std::string_view a, std::string_view b);
// The same for texts from UpperSortText.
int CompareUpperSortTexts(std::string_view a, std::string_view b);

}  // namespace store
