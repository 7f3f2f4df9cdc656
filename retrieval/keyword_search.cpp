#include "retrieval/keyword_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "config/text.h"
#include "store/record_scan.h"
#include "store/values.h"

namespace retrieval {
namespace {

constexpr std::size_t kExaminedLength = WordCutter::kExaminedLength;

// The characters that count, without a copy (a damaged length counts as the capacity).
template <std::size_t N>
std::string_view View(const store::Text<N>& text) {
  return {reinterpret_cast<const char*>(text.chars.data()), text.size()};
}

bool Live(uint8_t status) {
  return status != store::kStatusDeleted;
}

bool IndexMatches(const WordMatcher& m, const store::IndexEntry& index) {
  return m.Matches(View(index.key));
}

// The DataRecord's texts after the Key, as the fields choice reads them.
bool DataMatches(const WordMatcher& m, SearchFields fields, const store::DataRecord& d) {
  if (m.Matches(View(d.topic))) return true;
  if (fields != SearchFields::kEntireRecord) return false;
  return m.Matches(View(d.supp1)) || m.Matches(View(d.supp2)) || m.Matches(View(d.supp3)) ||
         m.Matches(View(d.note_line1)) || m.Matches(View(d.note_line2)) ||
         m.Matches(View(d.note_line3)) || m.Matches(View(d.note_line4)) ||
         m.Matches(View(d.program)) || m.Matches(View(d.parameters));
}

// Appends a record whose outcome is known; false when the list is full.
bool Collect(session::ItemList& list, bool matched, bool unmatched, int16_t slot) {
  if (matched == unmatched) return true;
  return list.Append(slot);
}

// Every slot in slot order, each given to `visit(slot, live, matched)`, which says whether to
// go on. The DataFile is read in blocks beside the IndexFile rather than one
// seek per record; where the two files disagree in length the record is read on its own, so a
// short DataFile is reported as a read failure as a seek would be. False after a failure.
template <class Visit>
bool EachOutcome(store::Database& db, const WordMatcher& m, SearchFields fields, Visit visit) {
  if (fields == SearchFields::kTopic) {
    store::RecordScan scan(db, store::ScanParts::kData);
    while (scan.Next()) {
      const store::StatusAndTopic d = store::DecodeStatusAndTopic(scan.data_bytes());
      const bool live = Live(d.status);
      if (!visit(scan.slot(), live, live && m.Matches(View(d.topic)))) break;
    }
    return scan.end() != store::ScanEnd::kFailed;
  }
  store::RecordScan index_scan(db, store::ScanParts::kIndex);
  std::unique_ptr<store::RecordScan> data_scan;
  bool data_ended = false;
  if (fields != SearchFields::kKey) {
    data_scan = std::make_unique<store::RecordScan>(db, store::ScanParts::kData);
  }
  store::DataRecord single;
  while (index_scan.Next()) {
    const int slot = index_scan.slot();
    bool data_here = false;
    if (data_scan && !data_ended) {
      data_ended = !data_scan->Next();
      if (data_scan->end() == store::ScanEnd::kFailed) return false;
      data_here = !data_ended && data_scan->slot() == slot;
    }
    const store::IndexEntry& index = index_scan.index();
    if (!Live(index.status)) {
      if (!visit(slot, false, false)) break;
      continue;
    }
    bool matched = IndexMatches(m, index);
    if (!matched && data_scan) {
      const store::DataRecord* d = &single;
      if (data_here) {
        d = &data_scan->data();
      } else if (!store::ReadDataRecord(db, slot, single)) {
        return false;
      }
      matched = DataMatches(m, fields, *d);
    }
    if (!visit(slot, true, matched)) break;
  }
  return index_scan.end() != store::ScanEnd::kFailed;
}

bool ScanWholeFile(store::Database& db, session::ItemList& list, const WordMatcher& m,
                   const SearchQuery& q) {
  return EachOutcome(db, m, q.fields, [&](int slot, bool live, bool matched) {
    return !live || Collect(list, matched, q.unmatched, static_cast<int16_t>(slot));
  });
}

// One record of the previous list read on its own: false after a failure; `live` false for a
// deleted record.
bool ListedOutcome(store::Database& db, const WordMatcher& m, SearchFields fields, int16_t slot,
                   bool& live, bool& matched) {
  store::IndexEntry index;
  store::DataRecord data;
  matched = false;
  if (fields == SearchFields::kTopic) {
    if (!store::ReadDataRecord(db, slot, data)) return false;
    live = Live(data.status);
    matched = live && m.Matches(View(data.topic));
    return true;
  }
  if (!store::ReadIndexEntry(db, slot, index)) return false;
  live = Live(index.status);
  if (!live) return true;
  matched = IndexMatches(m, index);
  if (!matched && fields != SearchFields::kKey) {
    if (!store::ReadDataRecord(db, slot, data)) return false;
    matched = DataMatches(m, fields, data);
  }
  return true;
}

// A list holding at least this share of the slots is cheaper to answer from the block scan
// than by a seek and read per entry (a read costs about eight times a record's share of a
// block read).
constexpr int kBlockScanShare = 8;

// The records of the previous list, in list order. A short list reads each of them on its own;
// a long one takes every record's outcome from the block scan first and then walks the list, so
// that the records found and their order are those of the reads one by one. An entry the scan
// did not reach (a slot past the end of the files) or one past SlotCount is still read on its
// own, and answers or fails as it would there.
bool ScanList(store::Database& db, session::ItemList& list, const WordMatcher& m,
              const SearchQuery& q, const std::vector<int16_t>& input) {
  enum : uint8_t { kUnread, kDeleted, kMatched, kUnmatched };
  std::vector<uint8_t> outcome;
  if (static_cast<int>(input.size()) * kBlockScanShare >= db.slot_count) {
    outcome.assign(static_cast<std::size_t>(std::max(db.slot_count, 0)), kUnread);
    const bool sound = EachOutcome(db, m, q.fields, [&](int slot, bool live, bool matched) {
      if (slot >= db.slot_count) return false;
      outcome[static_cast<std::size_t>(slot)] = !live ? kDeleted : matched ? kMatched : kUnmatched;
      return true;
    });
    if (!sound) return false;
  }
  for (const int16_t slot : input) {
    const std::size_t at = static_cast<std::size_t>(slot);
    bool live = false, matched = false;
    if (slot >= 0 && at < outcome.size() && outcome[at] != kUnread) {
      live = outcome[at] != kDeleted;
      matched = outcome[at] == kMatched;
    } else if (!ListedOutcome(db, m, q.fields, slot, live, matched)) {
      return false;
    }
    if (!live) continue;
    if (!Collect(list, matched, q.unmatched, slot)) break;
  }
  return true;
}

}  // namespace

std::string KeywordFromField(std::string_view field) {
  std::string text = config::TrimRight(config::TrimLeft(config::UpperCase(field)));
  text = text.substr(0, text.find(' '));
  if (text.size() > kKeywordLength) text.resize(kKeywordLength);
  return text;
}

WordCutter::WordCutter(bool exclude) {
  for (int c = 0; c < 256; ++c) {
    fold_[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (exclude) {
    for (const char c : kExcludedCharacters) fold_[static_cast<uint8_t>(c)] = ' ';
  }
}

WordMatcher::WordMatcher(std::span<const std::string> keywords, bool exclude)
    : cutter_(exclude), keywords_(keywords.begin(), keywords.end()) {
  for (std::string& k : keywords_) {
    if (k.size() > kKeywordLength) k.resize(kKeywordLength);
  }
  std::erase_if(keywords_, [](const std::string& k) { return k.empty(); });
  // Grouped by their first character, so that a word is compared only with the keywords that
  // begin as it does (which of them matches does not matter, only whether one does).
  std::stable_sort(keywords_.begin(), keywords_.end(),
                   [](const std::string& a, const std::string& b) {
                     return static_cast<uint8_t>(a[0]) < static_cast<uint8_t>(b[0]);
                   });
  for (std::size_t j = keywords_.size(); j-- > 0;) {
    const uint8_t first = static_cast<uint8_t>(keywords_[j][0]);
    if (first_end_[first] == 0) first_end_[first] = static_cast<uint32_t>(j + 1);
    first_begin_[first] = static_cast<uint32_t>(j);
  }
  for (int c = 0; c < 256; ++c) class_[c] = cutter_.Fold(static_cast<uint8_t>(c)) == ' ' ? kBlankBit : 0;
  for (const std::string& k : keywords_) {
    // A keyword is upper case; a word whose first character folds to its first matches it.
    for (int c = 0; c < 256; ++c) {
      if (cutter_.Fold(static_cast<uint8_t>(c)) == static_cast<uint8_t>(k[0])) class_[c] = kStartBit;
    }
  }
}

// First the word starts whose character some keyword begins with are marked, without a branch
// per character and without one position waiting for the last: each character's two bits
// (blank, keyword start) come from one table, and a start counts where the character before it
// is a blank. Only there are the keywords compared. A keyword holds no blank and is at most 16
// characters long, so comparing it with a word's first characters stops at the word's end and
// never reaches past the 16 that count.
bool WordMatcher::Matches(std::string_view text) const {
  static_assert(kExaminedLength <= 64);
  const std::size_t n = std::min(text.size(), kExaminedLength);
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  uint64_t blanks = 0, starts = 0;
  // From the last character back, so that each step shifts by one place only.
  for (std::size_t i = n; i-- > 0;) {
    const uint64_t bits = class_[p[i]];
    blanks = blanks * 2 + (bits & kBlankBit);
    starts = starts * 2 + (bits >> 1);
  }
  starts &= (blanks << 1) | 1;
  while (starts != 0) {
    const std::size_t i = static_cast<std::size_t>(std::countr_zero(starts));
    starts &= starts - 1;
    const uint8_t first = cutter_.Fold(p[i]);
    for (uint32_t j = first_begin_[first]; j < first_end_[first]; ++j) {
      const std::string& k = keywords_[j];
      if (k.size() > n - i) continue;
      std::size_t c = 1;  // the first characters agree
      while (c < k.size() && cutter_.Fold(p[i + c]) == static_cast<uint8_t>(k[c])) ++c;
      if (c == k.size()) return true;
    }
  }
  return false;
}

bool RecordMatches(const WordMatcher& matcher, SearchFields fields, const store::IndexEntry& index,
                   const store::DataRecord& data) {
  switch (fields) {
    case SearchFields::kKey:
      return IndexMatches(matcher, index);
    case SearchFields::kTopic:
      return matcher.Matches(View(data.topic));
    case SearchFields::kBoth:
    case SearchFields::kEntireRecord:
      return IndexMatches(matcher, index) || DataMatches(matcher, fields, data);
  }
  return false;
}

bool KeywordSearch(store::Database& db, session::ItemList& list, const SearchQuery& query,
                   bool exclude) {
  const WordMatcher matcher(query.keywords, exclude);
  if (query.keywords.empty() || !store::IsUsable(db)) return false;
  const int saved_count = list.count;
  const int saved_current = list.current;
  std::vector<int16_t> input;
  if (query.scope == SearchScope::kCurrentList) {
    input.assign(list.entries.begin(), list.entries.begin() + list.count);
  }
  list.count = 0;
  list.current = 0;
  const bool sound = query.scope == SearchScope::kCurrentList
                         ? ScanList(db, list, matcher, query, input)
                         : ScanWholeFile(db, list, matcher, query);
  if (list.count == 0) {
    std::copy(input.begin(), input.end(), list.entries.begin());
    list.count = saved_count;
    list.current = saved_current;
    return false;
  }
  list.current = 1;
  return sound;
}

}  // namespace retrieval
