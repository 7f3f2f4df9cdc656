#include "retrieval/replace.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "session/item_list.h"
#include "store/chains.h"
#include "store/journal.h"
#include "store/record_scan.h"

namespace retrieval {

namespace {

constexpr std::array<int, kReplaceFields> kWidths{20, 48, 62, 62, 62, 62, 20, 20, 20, 40, 50};

std::string Folded(std::string text, bool case_sensitive) {
  if (!case_sensitive) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

// The field's characters in place, without a copy.
template <std::size_t N>
std::string_view View(const store::Text<N>& text) {
  return {reinterpret_cast<const char*>(text.chars.data()), text.size()};
}

std::string_view FieldView(const store::Record& r, int field) {
  switch (field) {
    case 0:
      return View(r.data.topic);
    case 1:
      return View(r.index.key);
    case 2:
      return View(r.data.note_line1);
    case 3:
      return View(r.data.note_line2);
    case 4:
      return View(r.data.note_line3);
    case 5:
      return View(r.data.note_line4);
    case 6:
      return View(r.data.supp1);
    case 7:
      return View(r.data.supp2);
    case 8:
      return View(r.data.supp3);
    case 9:
      return View(r.data.program);
    default:
      return View(r.data.parameters);
  }
}

// The text as the pattern is compared with it, in a buffer of the longest field's size, so
// that the eleven fields of every record are searched without taking memory.
class FoldedText {
 public:
  FoldedText(std::string_view text, bool case_sensitive) : size_(text.size()) {
    for (std::size_t i = 0; i < size_; ++i) {
      const char c = text[i];
      chars_[i] = !case_sensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, 255> chars_;
  std::size_t size_;
};

// First p >= start where pattern stands in text; -1 when none.
int FindFrom(std::string_view text, std::string_view pattern, int start) {
  const int len = static_cast<int>(pattern.size());
  const int last = static_cast<int>(text.size()) - len;
  for (int p = std::max(start, 0); p <= last; ++p) {
    if (text[static_cast<std::size_t>(p)] == pattern.front() &&
        text[static_cast<std::size_t>(p + len - 1)] == pattern.back() &&
        text.substr(static_cast<std::size_t>(p), pattern.size()) == pattern) {
      return p;
    }
  }
  return -1;
}

// The date as the record panel's fields give it back: values a field cannot hold read as 0,
// and a day without a month (or the reverse) as no date.
void NormaliseDate(store::IndexEntry& index) {
  if (index.day > 31) index.day = 0;
  if (index.month > 12) index.month = 0;
  if (index.year < 0) index.year = 0;
  if ((index.day == 0) != (index.month == 0)) index.day = index.month = 0;
}

enum class FieldEnd { kDone, kAbort };

FieldEnd SearchField(store::Record& record, int slot, int field, const std::string& pattern,
                     std::string_view with, const ReplaceOptions& options, int updated,
                     bool& changed, ReplaceDisplay& display) {
  int last = -1;  // the position of the last match; the next search starts one on
  for (;;) {
    if (display.Interrupted()) return FieldEnd::kAbort;
    const int p = FindFrom(FoldedText(FieldView(record, field), options.case_sensitive).view(),
                           pattern, last + 1);
    if (p < 0) return FieldEnd::kDone;
    bool change = true;
    if (options.ask || options.find_only) {
      const ReplaceAnswer answer =
          display.Ask({record, slot, field, p, static_cast<int>(pattern.size()), updated});
      if (answer == ReplaceAnswer::kCancel) return FieldEnd::kAbort;
      change = answer != ReplaceAnswer::kSkip && !options.find_only;
    }
    if (change) {
      const std::string text(FieldView(record, field));
      std::string next = text.substr(0, static_cast<std::size_t>(p));
      next += with;
      next += text.substr(static_cast<std::size_t>(p) + pattern.size());
      SetReplaceField(record, field, next);  // cut at the field's width
      changed = true;
      // An empty With text leaves the next search where the match was; otherwise it starts
      // one on, inside the inserted text.
      last = with.empty() ? p - 1 : p;
    } else {
      last = p;
    }
  }
}

}  // namespace

ReplaceOptions OptionsFromMarks(const std::array<uint8_t, session::kReplaceMarks>& marks) {
  ReplaceOptions o;
  o.whole_database = marks[0] != 0 || marks[1] == 0;
  o.find_only = marks[2] != 0;
  o.case_sensitive = marks[3] != 0;
  o.ask = marks[4] != 0;
  return o;
}

std::array<uint8_t, session::kReplaceMarks> MarksFromOptions(const ReplaceOptions& o) {
  return {static_cast<uint8_t>(o.whole_database), static_cast<uint8_t>(!o.whole_database),
          static_cast<uint8_t>(o.find_only), static_cast<uint8_t>(o.case_sensitive),
          static_cast<uint8_t>(o.ask)};
}

int ReplaceFieldWidth(int field) {
  return kWidths.at(static_cast<std::size_t>(field));
}

std::string ReplaceFieldText(const store::Record& r, int field) {
  return std::string(FieldView(r, field));
}

void SetReplaceField(store::Record& r, int field, std::string_view text) {
  switch (field) {
    case 0:
      r.data.topic.Set(text);
      break;
    case 1:
      r.index.key.Set(text);
      break;
    case 2:
      r.data.note_line1.Set(text);
      break;
    case 3:
      r.data.note_line2.Set(text);
      break;
    case 4:
      r.data.note_line3.Set(text);
      break;
    case 5:
      r.data.note_line4.Set(text);
      break;
    case 6:
      r.data.supp1.Set(text);
      break;
    case 7:
      r.data.supp2.Set(text);
      break;
    case 8:
      r.data.supp3.Set(text);
      break;
    case 9:
      r.data.program.Set(text);
      break;
    default:
      r.data.parameters.Set(text);
      break;
  }
}

namespace {

// The records in the order a run takes them: every slot through the block scans (the IndexFile
// and the DataFile side by side), or the ItemList's entries read one by one. A slot the scans
// do not cover (the files shorter than SlotCount) is read on its own, so that it fails and is
// reported as a single read would be. Once a store has moved a record to another chain, its
// neighbours' links in blocks already read are stale: from then on every record is read on
// its own.
class ReplaceRecords {
 public:
  ReplaceRecords(session::Session& s, bool whole_database)
      : db_(s.db),
        list_(*s.list),
        whole_(whole_database),
        total_(whole_database ? s.db.slot_count : s.list->count) {
    if (whole_) {
      index_scan_ = std::make_unique<store::RecordScan>(db_, store::ScanParts::kIndex);
      data_scan_ = std::make_unique<store::RecordScan>(db_, store::ScanParts::kData);
    }
  }
  // The next record into `record`; false at the end or after a failure (failed() says which).
  bool Next(int& slot, store::Record& record) {
    if (++at_ >= total_) return false;
    slot = whole_ ? at_ : list_.Entry(at_ + 1);
    if (!whole_ || single_ || !FromScans(record)) {
      if (failed_) return false;
      if (!store::ReadRecord(db_, slot, record)) {
        failed_ = true;
        return false;
      }
    }
    return true;
  }
  void Relinked() { single_ = true; }
  bool failed() const { return failed_; }

 private:
  // False when the scans no longer cover the slot (or failed, which they have reported).
  bool FromScans(store::Record& record) {
    if (scans_ended_) return false;
    const bool index = index_scan_->Next();
    const bool data = data_scan_->Next();
    if (!index || !data || index_scan_->slot() != at_ || data_scan_->slot() != at_) {
      scans_ended_ = true;
      failed_ = index_scan_->end() == store::ScanEnd::kFailed ||
                data_scan_->end() == store::ScanEnd::kFailed;
      return false;
    }
    record.index = index_scan_->index();
    record.data = data_scan_->data();
    return true;
  }

  store::Database& db_;
  const session::ItemList& list_;
  bool whole_;
  int total_;
  int at_ = -1;
  bool single_ = false;
  bool scans_ended_ = false;
  bool failed_ = false;
  std::unique_ptr<store::RecordScan> index_scan_, data_scan_;
};

}  // namespace

ReplaceResult RunReplacement(session::Session& s, const ReplaceOptions& options,
                             std::string_view replace, std::string_view with,
                             ReplaceDisplay& display) {
  ReplaceResult result;
  if (replace.empty()) return result;
  const std::string pattern = Folded(std::string(replace), options.case_sensitive);
  const std::string with_text(
      with.substr(0, std::min<std::size_t>(with.size(), kReplaceTextWidth)));
  ReplaceRecords records(s, options.whole_database);
  int slot = 0;
  store::Record record;
  // Committed in groups: a stop or a crash keeps whole groups of replaced records.
  store::AtomicGroup group(s.db);
  while (records.Next(slot, record)) {
    store::ClampTexts(record);
    ++result.done;
    if (result.done / 100 != (result.done - 1) / 100) display.ShowDone(result.done / 100 * 100);
    if (record.index.status == store::kStatusDeleted) continue;
    bool changed = false;
    bool abort = false;
    for (int field = 0; field < kReplaceFields && !abort; ++field) {
      abort = SearchField(record, slot, field, pattern, with_text, options, result.updated, changed,
                          display) == FieldEnd::kAbort;
    }
    if (abort) {
      result.aborted = true;
      break;
    }
    if (!changed) continue;
    const uint8_t day = record.index.day, month = record.index.month;
    NormaliseDate(record.index);
    if (record.index.day != day || record.index.month != month) records.Relinked();
    if (!store::ModifyRecord(s.db, slot, record)) {
      result.aborted = true;
      break;
    }
    group.Step();
    ++result.updated;
    display.ShowUpdated(result.updated);
  }
  if (records.failed()) result.aborted = true;
  // The caption shows that the Database has been changed.
  if (result.updated > 0 && s.shell) s.shell->RedrawCaption();
  return result;
}

}  // namespace retrieval
