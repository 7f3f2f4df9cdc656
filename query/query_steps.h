// The questions qdquery asks of a Database, each one the rule of a Get or Search panel
// choice, read from the command line's texts. Several steps narrow one another: the first
// gives a list, and each next one keeps only the records of that list it also finds, in the
// list's order (as the Search panel's current-list scope does).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/dos/dos.h"
#include "retrieval/get_scans.h"
#include "retrieval/keyword_search.h"
#include "session/item_list.h"
#include "store/database.h"

namespace query {

enum class StepKind { kKey, kTopic, kDate, kRange, kRecords, kAll, kSearch };

// Where a search looks: the Search panel's four choices, and the Supp lines or the note lines
// alone.
enum class SearchIn { kKey, kTopic, kBoth, kSupp, kNotes, kEntire };

struct Step {
  StepKind kind = StepKind::kAll;
  std::string text;                    // kKey, kTopic: upper case, cut to the field's length
  retrieval::DateTexts date, date_to;  // kDate (date), kRange (both ends)
  std::string first, last;             // kRecords
  std::vector<std::string> keywords;   // kSearch: as the keyword fields hold them
};

inline Step StepOf(StepKind kind) {
  Step step;
  step.kind = kind;
  return step;
}

struct SearchOptions {
  SearchIn in = SearchIn::kEntire;
  bool unmatched = false;
  bool exclude = true;  // the settings' Exclude
};

// Each gives the step, or an error message naming what is wrong with the text.
struct StepOrError {
  std::optional<Step> step;
  std::string error;
};
StepOrError KeyStep(std::string_view cp437);
StepOrError TopicStep(std::string_view cp437);
// "DD/MM", "DD/MM/YYYY" in the UK order (MM/DD in the US order), any part "*"; "undated".
StepOrError DateStep(std::string_view text, config::DateOrder order);
// "YYYYMMDD-YYYYMMDD".
StepOrError RangeStep(std::string_view text);
// "A-B" or "A", record numbers 1 to 32,000, A not above B.
StepOrError RecordsStep(std::string_view text);
// One to eight words.
StepOrError SearchStep(const std::vector<std::string>& cp437_words);

std::optional<SearchIn> SearchInNamed(std::string_view name);

// Runs the steps in order over the open Database into list. False after a file failure (the
// Database's reporter has been told). An empty list is nothing found.
bool RunSteps(store::Database& db, session::ItemList& list, const std::vector<Step>& steps,
              const SearchOptions& search, const dos::DateTime& today);

}  // namespace query
