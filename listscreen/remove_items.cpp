#include "listscreen/remove_items.h"

#include <algorithm>

#include "store/values.h"

namespace listscreen {

int RemoveItems(session::ItemList& list, session::SelectionMarks& marks, Keep keep, int home) {
  const int old_count = list.count;
  const int16_t home_slot = list.Entry(home);
  // Only positions up to LastMarked can be marked; Include looks at every position.
  const int last = keep == Keep::kUnmarked ? std::min(marks.last_marked, old_count) : old_count;
  for (int i = 1; i <= last; ++i) {
    if (i == home) continue;
    const bool marked = marks.Marked(i);
    if (keep == Keep::kUnmarked ? marked : !marked) list.entries[i - 1] = store::kNone;
  }
  int removed = 0;
  for (int i = 1; i <= old_count; ++i) {
    if (list.entries[i - 1] == store::kNone) {
      ++removed;
    } else if (removed > 0) {
      list.entries[i - 1 - removed] = list.entries[i - 1];
    }
  }
  list.count = old_count - removed;
  int new_home = 1;
  for (int i = 1; i <= list.count; ++i) {
    if (list.entries[i - 1] == home_slot) {
      new_home = i;
      break;
    }
  }
  if (list.count == 0) new_home = 0;
  list.current = new_home;
  // Every position the old list had: a mark left past the new end would come back to life
  // on whatever item a later list puts there.
  marks.ClearAll(old_count);
  return new_home;
}

}  // namespace listscreen
