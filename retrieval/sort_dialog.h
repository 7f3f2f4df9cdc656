// The Sort dialog of the LIST screen: the scope ("LIST only" or "Physical FILES on disk") and
// the key (Key, date and Key, order of addition), then the list sort (list_sort.h) in the box
// with its two passes counted, or the hand-off of the Database's files to the outside sorter.
#pragma once

#include "session/session.h"

namespace retrieval {

enum class SortScope { kList, kFiles };

struct SortOutcome {
  bool sorted = false;  // the ItemList was put in order
};

// Runs the dialog. The box is taken off the screen again when it closes; the caller redraws
// its page. A file sort ends the program through the hand-off (the ItemList emptied and the
// re-sorted flag set first), unless the sorter was not found at start-up.
SortOutcome RunSort(session::Session& s);

// The sorter's parameters for a Database and key: DBasName followed by " K", " D" or " A".
std::string SorterParameters(const store::Database& db, char kind);

}  // namespace retrieval
