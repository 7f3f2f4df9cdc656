// The list sort: puts the ItemList's entries in the order of their records' sort texts
// (store/sort_keys.h), records with equal texts keeping their list order. Nothing but the
// order of the entries changes: count, current position and marks stay.
//
// Pass 1 reads the IndexEntry of every item; pass 2 places the items one by one, each after
// every item already placed whose text is not greater, which is the insertion by bisection
// with equal texts kept in list order. The texts are held in memory, so no comparison reads
// the files. Both passes count the items done and stop at a key or a click: a stopped or
// failed sort leaves the ItemList as it was.
#pragma once

#include "session/item_list.h"
#include "store/database.h"

namespace retrieval {

class SortProgress {
 public:
  virtual ~SortProgress() = default;
  virtual void ShowPass(int pass) = 0;  // 1 or 2, with a count of 0
  virtual void ShowDone(int done) = 0;  // after every hundredth item of the pass
  virtual bool Interrupted() = 0;       // a key or a click is waiting
};

enum class ListSortEnd { kSorted, kInterrupted, kFailed };

// kind: store::kSortByKey, kSortByDate or kSortByAddition. A list entry naming a slot the
// files do not hold, or an IndexFile that cannot be read, fails the sort (the store reports
// its own read failures first).
ListSortEnd SortList(store::Database& db, session::ItemList& list, char kind,
                     SortProgress& progress);

}  // namespace retrieval
