// Pasting: the fields of the PasteBuffer whose marks are ticked, put over a record. Used by the
// MAIN screen's Paste on the record shown and by the LIST screen's paste over marked items.
#pragma once

#include "session/carried_state.h"
#include "store/database.h"

namespace session {

// The record with the ticked fields of the PasteBuffer (IndexEntry and DataRecord part) over
// it. Status, AddOrder, Next, Prev and Joins stay the target's; day and month go together,
// the year alone. A pasted day and month that select no date chain are not taken.
store::Record ApplyPaste(const store::Record& target, const store::IndexEntry& paste_index,
                         const store::DataRecord& paste_data, const PasteChecks& checks);

}  // namespace session
