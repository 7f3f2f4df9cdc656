/*
 * Runs the Get and Search panels and hands on the date asked for.
 */
#include "retrieval/finder.h"

#include <optional>

#include "retrieval/get_panel.h"
#include "retrieval/search_panel.h"

namespace retrieval {

session::GetOutcome Finder::Get() {
  std::optional<DateTexts> asked;
  const session::GetOutcome outcome = RunGet(s_, asked);
  // Set even when nothing was found; empty after Cancel.
  if (asked && s_.screens.main)
    s_.screens.main->KeepAskedDate(asked->day, asked->month, asked->year);
  return outcome;
}

session::GetOutcome Finder::Search() {
  return RunSearch(s_);
}

}  // namespace retrieval
