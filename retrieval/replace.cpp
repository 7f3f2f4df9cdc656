#include "retrieval/replace.h"

#include <algorithm>
#include <cctype>

#include "session/item_list.h"
#include "store/chains.h"

namespace retrieval {

namespace {

constexpr std::array<int, kReplaceFields> kWidths{20, 48, 62, 62, 62, 62, 20, 20, 20, 40, 50};

std::string Folded(std::string text, bool case_sensitive) {
  if (!case_sensitive) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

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
    const std::string text = ReplaceFieldText(record, field);
    const int p = FindFrom(Folded(text, options.case_sensitive), pattern, last + 1);
    if (p < 0) return FieldEnd::kDone;
    bool change = true;
    if (options.ask || options.find_only) {
      const ReplaceAnswer answer =
          display.Ask({record, slot, field, p, static_cast<int>(pattern.size()), updated});
      if (answer == ReplaceAnswer::kCancel) return FieldEnd::kAbort;
      change = answer != ReplaceAnswer::kSkip && !options.find_only;
    }
    if (change) {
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
  switch (field) {
    case 0:
      return r.data.topic.Get();
    case 1:
      return r.index.key.Get();
    case 2:
      return r.data.note_line1.Get();
    case 3:
      return r.data.note_line2.Get();
    case 4:
      return r.data.note_line3.Get();
    case 5:
      return r.data.note_line4.Get();
    case 6:
      return r.data.supp1.Get();
    case 7:
      return r.data.supp2.Get();
    case 8:
      return r.data.supp3.Get();
    case 9:
      return r.data.program.Get();
    default:
      return r.data.parameters.Get();
  }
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

ReplaceResult RunReplacement(session::Session& s, const ReplaceOptions& options,
                             std::string_view replace, std::string_view with,
                             ReplaceDisplay& display) {
  ReplaceResult result;
  if (replace.empty()) return result;
  const std::string pattern = Folded(std::string(replace), options.case_sensitive);
  const std::string with_text(
      with.substr(0, std::min<std::size_t>(with.size(), kReplaceTextWidth)));
  const int total = options.whole_database ? s.db.slot_count : s.list->count;
  for (int k = 0; k < total; ++k) {
    const int slot = options.whole_database ? k : s.list->Entry(k + 1);
    store::Record record;
    if (!store::ReadRecord(s.db, slot, record)) {
      result.aborted = true;
      break;
    }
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
    NormaliseDate(record.index);
    if (!store::ModifyRecord(s.db, slot, record)) {
      result.aborted = true;
      break;
    }
    ++result.updated;
    display.ShowUpdated(result.updated);
  }
  // The caption shows that the Database has been changed.
  if (result.updated > 0 && s.shell) s.shell->RedrawCaption();
  return result;
}

}  // namespace retrieval
