/*
 * Fills the item list with the slots of the records that match a topic, a date or a range of
 * dates. Each scan opens a ListRun before it appends and asks its Finish() at the end whether
 * something was found; a failure in the store turns that answer into false. Topics are read from
 * the record data, ranges from the index alone, and wildcard dates by walking the chains of the
 * days they cover. DateGet() picks the exact or the wildcard walk by looking for a star.
 */
#include "retrieval/get_scans.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "config/text.h"
#include "retrieval/list_run.h"
#include "retrieval/prefix.h"
#include "store/chains.h"
#include "store/day_of_year.h"
#include "store/index_entry.h"
#include "store/operations.h"
#include "store/record_scan.h"
#include "ui/checks.h"

namespace retrieval {
namespace {

// The entry's own date as the range compares it, YYYYMMDD; a damaged value wider than its
// digits is written in full, as the text comparison would see it.
std::string_view OwnRangeText(const store::IndexEntry& entry, char (&out)[24]) {
  // The usual case writes the digits directly: year 1994, month 3, day 7 gives "19940307". The
  // result points into `out` and holds only until that buffer is written again.
  if (entry.year >= 0 && entry.year <= 9999 && entry.month <= 99 && entry.day <= 99) {
    const auto put = [&](int at, int value, int digits) {
      for (int i = digits - 1; i >= 0; --i, value /= 10)
        out[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, entry.year, 4);
    put(4, entry.month, 2);
    put(6, entry.day, 2);
    return std::string_view(out, 8);
  }
  // The widths are minimums, so a month of 130 takes three digits and the text grows to nine
  // characters.
  const int n = std::snprintf(out, sizeof out, "%04d%02d%02d", entry.year, entry.month, entry.day);
  return std::string_view(out, static_cast<std::size_t>(std::max(n, 0)));
}

// Text that fails the check, or exceeds the maximum, becomes 0.
int ReadNumber(const std::string& text, int maximum) {
  const ui::NumberCheck check = ui::CheckNumber(text, maximum);
  return check.valid ? check.value : 0;
}

bool HasStar(const std::string& text) {
  return text.find('*') != std::string::npos;
}

std::string Trim(std::string_view text) {
  return config::TrimRight(config::TrimLeft(text));
}

// Gives no value unless the text is exactly eight digits, which tells DateRangeScan() whether it
// may compare numbers.
std::optional<long> EightDigits(const std::string& text) {
  if (text.size() != 8) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The chains a wildcard date covers, in the order they are walked.
std::vector<int> WildcardChains(std::optional<int> day, std::optional<int> month) {
  std::vector<int> chains;
  if (!day && !month) {
    for (int c = 0; c < 367; ++c) chains.push_back(c);
  } else if (!month) {
    if (*day >= 1 && *day <= 31) {
      for (int m = 1; m <= 12; ++m) {
        // Skips months too short for the day: 31 yields the chains of seven months. A day outside
        // 1 to 31 yields none, and the walk finds nothing.
        if (*day <= LastDayOfMonth(m)) chains.push_back(store::ChainOfDate(m, *day));
      }
    }
  } else if (!day) {
    for (int d = 1; d <= LastDayOfMonth(*month); ++d)
      chains.push_back(store::ChainOfDate(*month, d));
  } else if (ValidDayAndMonth(*day, *month)) {
    chains.push_back(store::ChainOfDate(*month, *day));
  }
  return chains;
}

}  // namespace

bool TopicScan(store::Database& db, session::ItemList& list, std::string_view topic_text) {
  if (!store::IsUsable(db)) return false;
  ListRun run(list);
  store::RecordScan scan(db, store::ScanParts::kData);
  while (scan.Next()) {
    const store::StatusAndTopic data = store::DecodeStatusAndTopic(scan.data_bytes());
    // Append() changes the list, so it must stay last in the condition, behind the tests for
    // deleted records and for the topic.
    if (data.status != store::kStatusDeleted && StartsWithUpper(data.topic, topic_text) &&
        !list.Append(static_cast<int16_t>(scan.slot()))) {
      break;  // the list is full
    }
  }
  const bool found = run.Finish();
  // A scan that broke off in the store counts as not found, even if it had already listed records.
  return found && scan.end() != store::ScanEnd::kFailed;
}

bool WildcardDateWalk(store::Database& db, session::ItemList& list, std::optional<int> day,
                      std::optional<int> month, std::optional<int> year,
                      const dos::DateTime& today) {
  if (!store::IsUsable(db)) return false;
  ListRun run(list);
  bool stopped = false;
  for (int chain : WildcardChains(day, month)) {
    // Returning false from the callback ends the chain. `stopped` records that a full list was the
    // reason.
    const bool walked = store::WalkChain(db, chain, [&](int slot, const store::DataRecord&) {
      store::IndexEntry entry;
      if (!store::ReadIndexEntry(db, slot, entry)) return false;
      // No year means that every year passes. An entry with year 0 also passes when the current
      // year is asked for: with today in 1994, a search for 1994 takes it and one for 1993 does
      // not.
      const bool year_passes =
          !year || entry.year == *year || (entry.year == 0 && *year == today.year);
      if (entry.status == store::kStatusLive && year_passes &&
          !list.Append(static_cast<int16_t>(slot))) {
        stopped = true;  // the list is full
        return false;
      }
      return true;
    });
    // Ends the whole walk, not just this chain, so later days are not tried after a full list or a
    // broken chain.
    if (!walked || stopped) break;
  }
  const bool found = run.Finish();
  return found && !db.halted;
}

bool DateGet(store::Database& db, session::ItemList& list, const DateTexts& date,
             const dos::DateTime& today) {
  const std::string day = config::UpperCase(date.day);
  const std::string month = config::UpperCase(date.month);
  const std::string year = config::UpperCase(date.year);
  if (!HasStar(day) && !HasStar(month) && !HasStar(year)) {
    return ExactDateWalk(db, list, ReadNumber(day, 31), ReadNumber(month, 12),
                         ReadNumber(year, 32767), YearRule::kGet, today);
  }
  // Keeps a star apart from a missing number: a star becomes no value and matches everything,
  // while text that is no number becomes 0.
  const auto part = [](const std::string& text, int maximum) -> std::optional<int> {
    if (HasStar(text)) return std::nullopt;
    return ReadNumber(text, maximum);
  };
  return WildcardDateWalk(db, list, part(day, 31), part(month, 12), part(year, 32767), today);
}

// Pads the year to four digits and turns blanks into zeros: year "94", month " 3" and day " 7"
// give "00940307". Month and day are not padded, so they must come in two characters wide.
std::string RangeText(const DateTexts& date) {
  std::string year = Trim(date.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  std::string text = year + date.month + date.day;
  std::replace(text.begin(), text.end(), ' ', '0');
  return text;
}

bool DateRangeScan(store::Database& db, session::ItemList& list, const DateTexts& first,
                   const DateTexts& second) {
  if (!store::IsUsable(db)) return false;
  std::string low = RangeText(first);
  std::string high = RangeText(second);
  // The two dates may be given in either order. Both texts start with the year, so comparing them
  // puts the earlier one first.
  if (low > high) std::swap(low, high);
  ListRun run(list);
  store::RecordScan scan(db, store::ScanParts::kIndex);
  // Texts of eight digits compare as their numbers do, which spares writing every entry's text.
  const std::optional<long> low_number = EightDigits(low), high_number = EightDigits(high);
  char buffer[24];
  while (scan.Next()) {
    const store::IndexEntry& entry = scan.index();
    if (entry.status == store::kStatusDeleted) continue;
    bool inside;
    // Numbers are compared only if both limits are eight digits and each part of the entry fits
    // its width; otherwise an oversized part would spill into its neighbour. Year 1994, month 3,
    // day 7 gives 19940000 + 300 + 7 = 19940307.
    if (low_number && high_number && entry.year >= 0 && entry.year <= 9999 && entry.month <= 99 &&
        entry.day <= 99) {
      const long own = entry.year * 10000L + entry.month * 100L + entry.day;
      inside = *low_number <= own && own <= *high_number;
    } else {
      const std::string_view own = OwnRangeText(entry, buffer);
      inside = low <= own && own <= high;
    }
    // A full list ends the scan, and what was found up to then stays listed.
    if (inside && !list.Append(static_cast<int16_t>(scan.slot()))) break;
  }
  const bool found = run.Finish();
  return found && scan.end() != store::ScanEnd::kFailed;
}

}  // namespace retrieval
