// The LIST screen's "Trans": the marked records copied into another Database, new or existing
// (store/copy_records.h does the copying), and afterwards, when the box's check box asked for
// it and the user does not cancel, deleted from the open Database through the shared deletion
// step (a transfer rather than a copy).
#pragma once

#include "session/session.h"

namespace listscreen {

struct TransferResult {
  bool copied = false;   // records went into the target
  bool deleted = false;  // the deletion ran: the list lost the deleted items, no mark is left
  int home_item = 0;     // HomeItem's position afterwards
};

// The box: the target name (the last one used, kept in the carried state), the delete-source
// check box (Enter or a click toggles it), "Edit", "Transfer" and "Cancel". The pointer rests on
// the LIST screen's "Trans" button afterwards; the screen under the box comes back and the
// caller redraws its page (after a deletion also what shows the list's length).
TransferResult TransferMarked(session::Session& s, int home_item);

}  // namespace listscreen
