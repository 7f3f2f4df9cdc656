// Include and eXclude: the list keeps only its marked items, or loses them, but never the
// item the LIST screen was entered on (HomeItem). Also used after deleting marked records.
#pragma once

#include "session/item_list.h"

namespace listscreen {

enum class Keep { kMarked, kUnmarked };

// Drops the items Keep does not keep (never position home), compacts the list, clears every
// mark and returns HomeItem's new position: the first position holding its slot, or 1 when
// it is gone. current becomes that position.
int RemoveItems(session::ItemList& list, session::SelectionMarks& marks, Keep keep, int home);

}  // namespace listscreen
