// The Get retrievals beside the key scan and the exact-date walk (retrieval.h): the topic
// scan, the single-date Get with its wildcards, and the date-range scan. Each replaces the
// ItemList as a whole and gives found; when nothing matched the previous count and position
// come back. "All" is the key scan of "*.*".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "retrieval/retrieval.h"
#include "session/item_list.h"
#include "store/database.h"

namespace retrieval {

// Every slot whose DataRecord status is not 'D' and whose Topic starts with topic_text
// (compared upper-cased; topic_text is already upper case), by a scan of the DataFile.
bool TopicScan(store::Database& db, session::ItemList& list, std::string_view topic_text);

// A date as the date picker holds it: "01".."31" or "* " or empty for the day, likewise for
// the month, and the year as typed ("*", a number, or empty).
struct DateTexts {
  std::string day, month, year;
};

// The live records of the days and months asked, "*" standing for every value. nullopt is "*".
// Whole chains are walked in calendar order: every chain when day and month are both "*", the
// chains of that day in each month that has it, or of every day of that month. A record
// matches when its year is the asked one, or it has no year and the asked year is this year,
// or any year was asked.
bool WildcardDateWalk(store::Database& db, session::ItemList& list, std::optional<int> day,
                      std::optional<int> month, std::optional<int> year,
                      const dos::DateTime& today);

// The single-date Get: the exact-date walk by the Get year rule when no text holds "*", else
// the wildcard-date walk. Texts that are not numbers count 0.
bool DateGet(store::Database& db, session::ItemList& list, const DateTexts& date,
             const dos::DateTime& today);

// The date as the range compares it: YYYYMMDD, the year trimmed and padded with "0" to four
// characters, every blank turned into "0".
std::string RangeText(const DateTexts& date);

// Every entry whose status is not 'D' and whose own YYYYMMDD lies between the two dates, both
// ends included (a reversed range is swapped), by a scan of the IndexFile. An undated entry
// sorts before the first of January of its year.
bool DateRangeScan(store::Database& db, session::ItemList& list, const DateTexts& first,
                   const DateTexts& second);

}  // namespace retrieval
