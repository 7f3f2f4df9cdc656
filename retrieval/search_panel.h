// The Search panel: the seven search options, the keyword editor, Recall over the stored
// searches, and running the keyword search (retrieval/keyword_search.h).
//
// The last sixteen searches live in Session::carried (oldest first), byte for byte as the
// state file carries them across a hand-off: three option bytes (scope, fields, unmatched),
// the work word, then the eight keywords.
#pragma once

#include "retrieval/keyword_search.h"
#include "session/carried_state.h"
#include "session/screens.h"
#include "session/session.h"

namespace retrieval {

// Holds the program until "Search" or "Cancel". found: at least one record was put on the
// ItemList; cancelled: "Cancel", Esc or a request to end.
session::GetOutcome RunSearch(session::Session& s);

// A search as it is stored, and back. A stored search whose option bytes are out of range
// reads as the panel's starting options.
session::StoredSearch StoreSearch(const SearchQuery& query);
SearchQuery StoredQuery(const session::StoredSearch& stored);

// Whether a stored search is one the panel can have made: scope 1 or 2, fields 3 to 6,
// unmatched 0 or 1, and no text longer than 16 characters.
bool SoundSearch(const session::StoredSearch& stored);
// Keeps, in their order and unchanged, the sound searches among those counted, and drops the
// rest (a state file damaged in transit).
void DropDamagedSearches(session::CarriedState& carried);

// Puts a search into the history: with sixteen already kept the oldest goes.
void RememberSearch(session::CarriedState& carried, const SearchQuery& query);

}  // namespace retrieval
