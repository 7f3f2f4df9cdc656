// Deleting the records whose items are marked: the LIST screen's "Delete" (a confirmation
// with the count, then the deletion with its progress) and the deletion step itself, which
// Transfer also runs, in its own box, after copying.
#pragma once

#include <functional>

#include "session/session.h"

namespace listscreen {

struct DeleteMarkedResult {
  int deleted = 0;       // records deleted from the Database
  bool stopped = false;  // a key or click stopped it; the rest stay, unmarked
  int home_item = 0;     // HomeItem's position in the compacted list (now also current)
};

// Called with the number deleted so far at every 100th record.
using DeleteProgress = std::function<void(int deleted)>;

// Deletes the record of every marked item except home_item's (nor any other item naming the
// same record), until a key or click arrives (it stays waiting). Each deleted record leaves
// the retrace stack; every item naming it leaves the list; then no item is marked. Items left
// unreached stay listed; items naming no live record are passed over and stay listed too.
DeleteMarkedResult DeleteMarkedRecords(session::Session& s, int home_item,
                                       const DeleteProgress& progress);

struct DeleteSelectedResult {
  bool confirmed = false;  // false: cancelled, nothing changed, the marks stay
  DeleteMarkedResult step;
};

// The "Delete" box: how many items are marked and "ARE YOU SURE?"; D deletes, Esc or C
// cancels. Confirmed, the deletion runs with its progress in the box and the caption is
// redrawn. The pointer rests on the "Delete" button afterwards; the screen under the box
// comes back, the LIST screen redraws its page.
DeleteSelectedResult DeleteSelected(session::Session& s, int home_item);

}  // namespace listscreen
