/*
 * Fills the ItemList with slots of records from the open Database, chosen by key text, by a range
 * of RecordNumbers or by date. The key scan and the date walk work between the start of a ListRun
 * and its Finish, which settles whether the new list or the saved one stays; the range fetch
 * clears and fills the list itself. AutogetList builds on these two, trying the date walk first
 * and the full key scan after it. Slots count from 0, RecordNumbers from 1.
 */
#include "retrieval/retrieval.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/text.h"
#include "retrieval/list_run.h"
#include "retrieval/prefix.h"
#include "store/chains.h"
#include "store/day_of_year.h"
#include "store/index_entry.h"
#include "store/operations.h"
#include "store/record_scan.h"

namespace retrieval {
namespace {

// A status other than deleted is enough here, whereas the date walk takes live entries only.
bool KeyMatches(const store::IndexEntry& entry, std::string_view key_text) {
  if (entry.status == store::kStatusDeleted) return false;
  if (key_text == "*.*") return true;
  return StartsWithUpper(entry.key, key_text);
}

// A RecordNumber as typed: leading blanks dropped, cut at the first blank that follows.
std::optional<int16_t> RecordNumberText(std::string_view text) {
  const std::string trimmed = config::TrimLeft(text);
  // With no blank left, find gives npos and substr takes the whole rest.
  return config::SettingsNumber(std::string_view(trimmed).substr(0, trimmed.find(' ')));
}

// Year 0 means no year. When 1994 is asked for during 1995, a record with year 0 passes kAutoget
// but fails kGet.
bool YearPasses(int year, int asked, YearRule rule, const dos::DateTime& today) {
  if (rule == YearRule::kAutoget) return year == 0 || year == asked;
  return year == asked || (year == 0 && asked == today.year);
}

}  // namespace

int LastDayOfMonth(int month) {
  static constexpr int kDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 ? kDays[month] : 0;
}

bool ValidDayAndMonth(int day, int month) {
  if (day == 0 && month == 0) return true;
  // Month 13 has a last day of 0, so no day passes; 00/05 fails on the lower bound.
  return day >= 1 && day <= LastDayOfMonth(month);
}

bool KeyScan(store::Database& db, session::ItemList& list, std::string_view key_text) {
  if (!store::IsUsable(db)) return false;
  ListRun run(list);
  store::RecordScan scan(db, store::ScanParts::kIndex);
  while (scan.Next()) {
    if (KeyMatches(scan.index(), key_text) && !list.Append(static_cast<int16_t>(scan.slot()))) {
      break;  // the list is full
    }
  }
  const bool found = run.Finish();
  // A scan that ended on an error gives false even when it had matches.
  return found && scan.end() != store::ScanEnd::kFailed;
}

bool RecordRangeFetch(store::Database& db, session::ItemList& list, std::string_view first,
                      std::string_view last) {
  if (!store::IsUsable(db) || first.empty() || last.empty()) return false;
  const std::optional<int16_t> a = RecordNumberText(first);
  const std::optional<int16_t> b = RecordNumberText(last);
  if (!a.has_value() || !b.has_value()) return false;
  const dos::Result<uint32_t> entries = db.index_file.SizeInRecords();
  if (!entries.ok()) {
    store::ReportFailure(db, store::op::kReadIndexFile, entries.error);
    return false;
  }
  const int count = static_cast<int>(entries.value);
  if (*a < 1 || *a > count || *b < 1 || *b > count) return false;
  const int from = std::min<int>(*a, *b);
  const int to = std::max<int>(*a, *b);
  // Cleared only now, so that a bad number or an unreadable size leaves the old list alone.
  list.Clear();
  // Read in blocks through the open IndexFile, as a scan would, rather than one seek a record.
  std::vector<uint8_t> block(static_cast<std::size_t>(store::kIndexScanBlock) *
                             store::kIndexEntryBytes);
  for (int number = from; number <= to; number += store::kIndexScanBlock) {
    // The last block may be short: with number at 3 and to at 5, at most 3 entries are read, slots
    // 2 to 4.
    const int n = std::min(store::kIndexScanBlock, to - number + 1);
    const std::span<uint8_t> bytes(block.data(),
                                   static_cast<std::size_t>(n) * store::kIndexEntryBytes);
    dos::Error error = db.index_file.Seek(static_cast<uint32_t>(number - 1));
    if (error == dos::kOk) error = db.index_file.Read(bytes);
    if (error != dos::kOk) {
      store::ReportFailure(db, store::op::kReadIndexFile, error);
      return false;
    }
    for (int k = 0; k < n; ++k) {
      const uint8_t status = bytes[static_cast<std::size_t>(k) * store::kIndexEntryBytes];
      if (status != store::kStatusDeleted) list.Append(static_cast<int16_t>(number - 1 + k));
    }
  }
  if (list.count == 0) return false;
  list.current = 1;
  return true;
}

bool ExactDateWalk(store::Database& db, session::ItemList& list, int day, int month, int year,
                   YearRule rule, const dos::DateTime& today) {
  if (!store::IsUsable(db)) return false;
  ListRun run(list);
  bool full = false;
  const auto walk = [&](int chain) {
    return store::WalkChain(db, chain, [&](int slot, const store::DataRecord&) {
      store::IndexEntry entry;
      if (!store::ReadIndexEntry(db, slot, entry)) return false;
      if (entry.status == store::kStatusLive && YearPasses(entry.year, year, rule, today)) {
        if (!list.Append(static_cast<int16_t>(slot))) {
          full = true;
          return false;
        }
      }
      return true;
    });
  };
  // An impossible date gets chain -1 and walks nothing, so Finish finds no match. The undated
  // chain follows only if the first walk completed with room left on the list, and not when it was
  // itself the first chain, which would list its records twice.
  const int chain = ValidDayAndMonth(day, month) ? store::ChainOfDate(month, day) : -1;
  if (chain >= 0 && walk(chain) && !full && rule == YearRule::kGet && chain != 0 &&
      day == today.day && month == today.month && (year == today.year || year == 0)) {
    walk(0);  // today's list also shows the undated records of this year and of no year
  }
  const bool found = run.Finish();
  return found && !db.halted;
}

bool AutogetList(store::Database& db, session::ItemList& list, const dos::DateTime& today) {
  const bool found =
      ExactDateWalk(db, list, today.day, today.month, today.year, YearRule::kAutoget, today);
  // The walk has put the saved list back by now, so a count of 0 means there was none to return
  // to. After a halt no scan is tried.
  if (!found && list.count == 0 && !db.halted) KeyScan(db, list, "*.*");
  return list.count > 0;
}

}  // namespace retrieval
