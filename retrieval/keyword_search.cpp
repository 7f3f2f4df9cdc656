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

// Every slot in slot order. The DataFile is read in blocks beside the IndexFile rather than one
// seek per record; where the two files disagree in length the record is read on its own, so a
// short DataFile is reported as a read failure as a seek would be.
bool ScanWholeFile(store::Database& db, session::ItemList& list, const WordMatcher& m,
                   const SearchQuery& q) {
  if (q.fields == SearchFields::kTopic) {
    store::RecordScan scan(db, store::ScanParts::kData);
    while (scan.Next()) {
      const store::DataRecord& d = scan.data();
      if (!Live(d.status)) continue;
      if (!Collect(list, m.Matches(View(d.topic)), q.unmatched, static_cast<int16_t>(scan.slot())))
        break;
    }
    return scan.end() != store::ScanEnd::kFailed;
  }
  store::RecordScan index_scan(db, store::ScanParts::kIndex);
  std::unique_ptr<store::RecordScan> data_scan;
  bool data_ended = false;
  if (q.fields != SearchFields::kKey) {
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
    if (!Live(index.status)) continue;
    bool matched = IndexMatches(m, index);
    if (!matched && data_scan) {
      const store::DataRecord* d = &single;
      if (data_here) {
        d = &data_scan->data();
      } else if (!store::ReadDataRecord(db, slot, single)) {
        return false;
      }
      matched = DataMatches(m, q.fields, *d);
    }
    if (!Collect(list, matched, q.unmatched, static_cast<int16_t>(slot))) break;
  }
  return index_scan.end() != store::ScanEnd::kFailed;
}

// The records of the previous list, in list order, each read on its own.
bool ScanList(store::Database& db, session::ItemList& list, const WordMatcher& m,
              const SearchQuery& q, const std::vector<int16_t>& input) {
  store::IndexEntry index;
  store::DataRecord data;
  for (const int16_t slot : input) {
    bool matched = false;
    if (q.fields == SearchFields::kTopic) {
      if (!store::ReadDataRecord(db, slot, data)) return false;
      if (!Live(data.status)) continue;
      matched = m.Matches(View(data.topic));
    } else {
      if (!store::ReadIndexEntry(db, slot, index)) return false;
      if (!Live(index.status)) continue;
      matched = IndexMatches(m, index);
      if (!matched && q.fields != SearchFields::kKey) {
        if (!store::ReadDataRecord(db, slot, data)) return false;
        matched = DataMatches(m, q.fields, data);
      }
    }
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
  for (int c = 0; c < 256; ++c)
    class_[c] = cutter_.Fold(static_cast<uint8_t>(c)) == ' ' ? kBlank : kOther;
  for (const std::string& k : keywords_) {
    // A keyword is upper case; a word whose first character folds to its first matches it.
    for (int c = 0; c < 256; ++c) {
      if (cutter_.Fold(static_cast<uint8_t>(c)) == static_cast<uint8_t>(k[0])) class_[c] = kStart;
    }
  }
}

// First the word starts whose character some keyword begins with are marked, without a branch
// per character; only there are the keywords compared. A keyword holds no blank and is at most
// 16 characters long, so comparing it with a word's first characters stops at the word's end
// and never reaches past the 16 that count.
bool WordMatcher::Matches(std::string_view text) const {
  static_assert(kExaminedLength <= 64);
  const std::size_t n = std::min(text.size(), kExaminedLength);
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  uint64_t starts = 0;
  uint64_t after_blank = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t c = class_[p[i]];
    starts |= (static_cast<uint64_t>(c == kStart) & after_blank) << i;
    after_blank = c == kBlank;
  }
  while (starts != 0) {
    const std::size_t i = static_cast<std::size_t>(std::countr_zero(starts));
    starts &= starts - 1;
    for (const std::string& k : keywords_) {
      if (k.size() > n - i) continue;
      std::size_t c = 0;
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
