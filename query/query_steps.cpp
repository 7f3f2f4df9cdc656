/*
 * Makes checked steps from command line texts and runs them over an open Database. Each step
 * function returns either a Step or an error text and touches no file, so a bad text is found
 * before any record is read. RunSteps then works on one list: the first step fills it, and each
 * later one narrows it. Searches narrow that list themselves, through KeywordSearch or PartSearch,
 * while the Get kinds run on a second list through RunGet and the two are compared. A halted
 * Database ends the run.
 */
#include "query/query_steps.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "config/text.h"
#include "retrieval/retrieval.h"
#include "store/record_scan.h"
#include "store/values.h"

namespace query {
namespace {

// Key and Topic lengths are counted in bytes of the PC character set, one per character. Five
// digits are enough for 32000 and keep std::stoi from overflowing.
constexpr size_t kTopicLength = 20, kKeyLength = 48, kRecordTextLength = 5;

// Callers test step, which is empty here, and not the text.
StepOrError Error(std::string text) {
  return {std::nullopt, std::move(text)};
}

// An empty text is refused and so is a sign, which is what lets the callers hand the text to
// std::stoi.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives at least one part, even for an empty text, and keeps empty parts: "1//2" gives "1", "" and
// "2". RecordsStep relies on this for front and back. The parts are views into the caller's text
// and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// For 0 to 99 only: 7 gives "07", while a larger number would give a character past '9'.
std::string TwoDigits(int n) {
  std::string text(1, static_cast<char>('0' + n / 10));
  text += static_cast<char>('0' + n % 10);
  return text;
}

// A day or month part as the date picker holds it: "* ", or the number with two digits.
std::optional<std::string> PickerPart(std::string_view part, int highest) {
  if (part == "*") return std::string("* ");
  if (!AllDigits(part) || part.size() > 2) return std::nullopt;
  const int n = std::stoi(std::string(part));
  if (n < 1 || n > highest) return std::nullopt;
  return TwoDigits(n);
}

// The slots a Get-kind step finds on a list of its own.
bool RunGet(store::Database& db, session::ItemList& list, const Step& step,
            const dos::DateTime& today) {
  switch (step.kind) {
    case StepKind::kKey:
      return retrieval::KeyScan(db, list, step.text);
    case StepKind::kTopic:
      return retrieval::TopicScan(db, list, step.text);
    case StepKind::kDate:
      return retrieval::DateGet(db, list, step.date, today);
    case StepKind::kRange:
      return retrieval::DateRangeScan(db, list, step.date, step.date_to);
    case StepKind::kRecords:
      return retrieval::RecordRangeFetch(db, list, step.first, step.last);
    case StepKind::kAll:
      return retrieval::KeyScan(db, list, "*.*");
    // RunSteps takes searches out before it calls RunGet, so this case just completes the switch.
    case StepKind::kSearch:
      break;
  }
  return false;
}

// The texts a Supp or notes search looks at.
bool MatchesIn(const retrieval::WordMatcher& matcher, SearchIn in, const store::DataRecord& d) {
  // One matching line is enough. Each line is given to the matcher by itself, so words on two
  // different lines are not seen together.
  if (in == SearchIn::kSupp) {
    return matcher.Matches(d.supp1.Get()) || matcher.Matches(d.supp2.Get()) ||
           matcher.Matches(d.supp3.Get());
  }
  return matcher.Matches(d.note_line1.Get()) || matcher.Matches(d.note_line2.Get()) ||
         matcher.Matches(d.note_line3.Get()) || matcher.Matches(d.note_line4.Get());
}

// A search of the Supp lines or the note lines: every slot in slot order for the first step,
// else the list's records in its order.
void PartSearch(store::Database& db, session::ItemList& list, const Step& step,
                const SearchOptions& options, bool first) {
  const retrieval::WordMatcher matcher(step.keywords, options.exclude);
  const auto keep = [&](const store::DataRecord& d) {
    // The status test stands apart from the match, so unmatched does not bring in records with
    // status 'D'. Comparing with unmatched turns the match round: false keeps the records that
    // match, true those that do not.
    return d.status != 'D' && MatchesIn(matcher, options.in, d) != options.unmatched;
  };
  if (first) {
    list.Clear();
    for (store::RecordScan scan(db, store::ScanParts::kData); scan.Next();) {
      if (keep(scan.data())) list.Append(static_cast<int16_t>(scan.slot()));
    }
    return;
  }
  // The survivors go to a second list, since the first is still being read by position. Positions
  // count from 1.
  auto kept = std::make_unique<session::ItemList>();
  for (int position = 1; position <= list.count; ++position) {
    store::DataRecord d;
    const int16_t slot = list.Entry(position);
    // A failed read ends the loop; the list then holds what was kept up to there.
    if (!store::ReadDataRecord(db, slot, d)) break;
    if (keep(d)) kept->Append(slot);
  }
  list.Clear();
  for (int position = 1; position <= kept->count; ++position) list.Append(kept->Entry(position));
}

// Supp and notes searches go to PartSearch, so of the values RunSteps passes, only kEntire reaches
// the default.
retrieval::SearchFields PanelFields(SearchIn in) {
  switch (in) {
    case SearchIn::kKey:
      return retrieval::SearchFields::kKey;
    case SearchIn::kTopic:
      return retrieval::SearchFields::kTopic;
    case SearchIn::kBoth:
      return retrieval::SearchFields::kBoth;
    default:
      return retrieval::SearchFields::kEntireRecord;
  }
}

}  // namespace

// The cut comes before the upper-casing and works on single-byte characters, so it cannot split
// one. Letters past the field's length are dropped without an error.
StepOrError KeyStep(std::string_view cp437) {
  Step step = StepOf(StepKind::kKey);
  step.text = config::UpperCase(cp437.substr(0, kKeyLength));
  if (step.text.empty()) return Error("--key needs the first letters of a Key");
  return {step, ""};
}

StepOrError TopicStep(std::string_view cp437) {
  Step step = StepOf(StepKind::kTopic);
  step.text = config::UpperCase(cp437.substr(0, kTopicLength));
  if (step.text.empty()) return Error("--topic needs the first letters of a Topic");
  return {step, ""};
}

StepOrError DateStep(std::string_view text, config::DateOrder order) {
  Step step = StepOf(StepKind::kDate);
  if (text == "undated") return {step, ""};  // day and month empty: the undated chain
  const std::vector<std::string_view> parts = Split(text, '/');
  if (parts.size() < 2 || parts.size() > 3) {
    return Error("--date is DD/MM or DD/MM/YYYY (MM/DD in the US order), * for any part");
  }
  // The order only decides which of the first two parts is the day; a year, if given, is third in
  // both.
  const bool uk = order == config::DateOrder::UK;
  const std::optional<std::string> day = PickerPart(uk ? parts[0] : parts[1], 31);
  const std::optional<std::string> month = PickerPart(uk ? parts[1] : parts[0], 12);
  if (!day || !month) return Error("--date: a day is 1 to 31, a month 1 to 12, or *");
  // Each part is within its own range by now, but 31/04 still gets this far. With a * on either
  // side there is no pair to check.
  if (*day != "* " && *month != "* " &&
      !retrieval::ValidDayAndMonth(std::stoi(*day), std::stoi(*month))) {
    return Error("--date: that month has no such day");
  }
  step.date.day = *day;
  step.date.month = *month;
  // The year is kept as typed: no zeros are added, and * gets no blank after it as day and month
  // do. With two parts it stays as StepOf left it.
  if (parts.size() == 3) {
    if (parts[2] != "*" && (!AllDigits(parts[2]) || parts[2].size() > 4)) {
      return Error("--date: a year is up to four digits, or *");
    }
    step.date.year = std::string(parts[2]);
  }
  return {step, ""};
}

// The fixed length of eight digits makes the cuts below sound: 20240131 gives day "31" from
// position 6, month "01" from 4 and year "2024" from 0.
StepOrError RangeStep(std::string_view text) {
  const std::vector<std::string_view> ends = Split(text, '-');
  if (ends.size() != 2 || ends[0].size() != 8 || ends[1].size() != 8 || !AllDigits(ends[0]) ||
      !AllDigits(ends[1])) {
    return Error("--range is YYYYMMDD-YYYYMMDD");
  }
  Step step = StepOf(StepKind::kRange);
  const auto texts = [](std::string_view end) {
    return retrieval::DateTexts{std::string(end.substr(6, 2)), std::string(end.substr(4, 2)),
                                std::string(end.substr(0, 4))};
  };
  step.date = texts(ends[0]);
  step.date_to = texts(ends[1]);
  return {step, ""};
}

// A single number is both ends, since front and back are then the same part: "7" gives first "7"
// and last "7".
StepOrError RecordsStep(std::string_view text) {
  const std::vector<std::string_view> ends = Split(text, '-');
  const auto number = [](std::string_view part) -> std::optional<int> {
    if (!AllDigits(part) || part.size() > kRecordTextLength) return std::nullopt;
    const int n = std::stoi(std::string(part));
    if (n < 1 || n > store::kMaxSlots) return std::nullopt;
    return n;
  };
  if (ends.size() > 2 || !number(ends.front()) || !number(ends.back())) {
    return Error("--records is A-B or A, record numbers 1 to 32000");
  }
  // Both numbers were checked above, so they can be read without a test here. Equal ends are
  // allowed.
  if (*number(ends.front()) > *number(ends.back())) {
    return Error("--records: the first record number is above the last");
  }
  Step step = StepOf(StepKind::kRecords);
  step.first = std::string(ends.front());
  step.last = std::string(ends.back());
  return {step, ""};
}

// The count is checked before the words are converted. One word that KeywordFromField leaves empty
// refuses the whole search.
StepOrError SearchStep(const std::vector<std::string>& cp437_words) {
  if (cp437_words.empty() || cp437_words.size() > retrieval::kMaxKeywords) {
    return Error("--search takes one to eight words");
  }
  Step step = StepOf(StepKind::kSearch);
  for (const std::string& word : cp437_words) {
    std::string keyword = retrieval::KeywordFromField(word);
    if (keyword.empty()) return Error("--search: a keyword is empty");
    step.keywords.push_back(std::move(keyword));
  }
  return {step, ""};
}

std::optional<SearchIn> SearchInNamed(std::string_view name) {
  if (name == "key") return SearchIn::kKey;
  if (name == "topic") return SearchIn::kTopic;
  if (name == "both") return SearchIn::kBoth;
  if (name == "supp") return SearchIn::kSupp;
  if (name == "notes") return SearchIn::kNotes;
  if (name == "entire") return SearchIn::kEntire;
  return std::nullopt;
}

// The caller's list is emptied first, so no steps means nothing found. The order of steps matters
// for the result's order, which comes from the first step.
bool RunSteps(store::Database& db, session::ItemList& list, const std::vector<Step>& steps,
              const SearchOptions& search, const dos::DateTime& today) {
  list.Clear();
  for (size_t i = 0; i < steps.size() && !db.halted; ++i) {
    const Step& step = steps[i];
    const bool first = i == 0;
    if (!first && list.count == 0) break;  // nothing is left to narrow
    if (step.kind == StepKind::kSearch) {
      if (search.in == SearchIn::kSupp || search.in == SearchIn::kNotes) {
        PartSearch(db, list, step, search, first);
        continue;
      }
      retrieval::SearchQuery q;
      // Only a first search covers the whole Database; a later one is held to the current list,
      // which does the narrowing without a second list.
      q.scope =
          first ? retrieval::SearchScope::kEntireDatabase : retrieval::SearchScope::kCurrentList;
      q.fields = PanelFields(search.in);
      q.unmatched = search.unmatched;
      q.keywords = step.keywords;
      // Nothing found brings the previous list back, as in the panel; here it is the end.
      if (!retrieval::KeywordSearch(db, list, q, search.exclude)) list.Clear();
      continue;
    }
    if (first) {
      // A scan that reports false may have left entries behind, so the list is emptied to mean
      // nothing found.
      if (!RunGet(db, list, step, today)) list.Clear();
      continue;
    }
    auto found = std::make_unique<session::ItemList>();
    if (!RunGet(db, *found, step, today)) found->Clear();
    // A set makes each lookup quick, where searching found for every entry would multiply the two
    // lengths.
    std::unordered_set<int16_t> in_found;
    for (int position = 1; position <= found->count; ++position) {
      in_found.insert(found->Entry(position));
    }
    auto kept = std::make_unique<session::ItemList>();
    for (int position = 1; position <= list.count; ++position) {
      // Walking list, not found, is what keeps the first step's order: list 5, 2, 9 and found 9, 5
      // leave 5, 9.
      if (in_found.contains(list.Entry(position))) kept->Append(list.Entry(position));
    }
    list.Clear();
    for (int position = 1; position <= kept->count; ++position) list.Append(kept->Entry(position));
  }
  return !db.halted;
}

}  // namespace query
