// qdsort DBASNAME K|D|A: puts the records of a closed Database in order in its files, by
// Key (K), by date then Key (D) or by order of addition (A), with the sort texts of the
// LIST screen's sort (store/sort_keys.h); records with equal texts keep their slot order.
// The new slots are renumbered into every reference as the trim program does (the shared
// tools/ modules), which also drops the deleted slots. A Database in use or damaged is
// refused before anything is written; the new files replace the old only once all three are
// on the disk, each renamed over its old file, the LookupFile last.
//
// Exit codes: 0 sorted, 1 refused or failed (with a message), 2 usage.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "store/sort_keys.h"

namespace stand_ins {

// The old live slots in their sorted order.
std::vector<int> SortedSlots(const std::vector<uint8_t>& index_bytes, char key);

// arguments: the command-line words in IBM PC characters, DOS paths.
int QdsortMain(dos::Machine& dos, const std::vector<std::string>& arguments);

}  // namespace stand_ins
