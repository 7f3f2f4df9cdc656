// The Get panel: the record area turned into the fields and buttons of a Get, with its help
// and its date picker. It runs at most one retrieval and closes again; the caller redraws the
// screen and opens the LIST screen when something was found.
#pragma once

#include <optional>

#include "retrieval/get_scans.h"
#include "session/screens.h"
#include "session/session.h"

namespace retrieval {

// found: a retrieval put records on the ItemList; cancelled: Cancel, Esc or a request to end.
session::GetOutcome RunGet(session::Session& s);

// The same, and when a single date was asked for, its day, month and year texts (upper-cased)
// in *asked_date, for the record panel's date fields, where they stay; untouched otherwise.
session::GetOutcome RunGet(session::Session& s, DateTexts* asked_date);
// The same, the asked date given as none when no single date was asked for.
session::GetOutcome RunGet(session::Session& s, std::optional<DateTexts>& asked_date);

}  // namespace retrieval
