// Redate: one date typed in a small box, checked, and written into every record whose item is
// marked. The LIST screen calls it for "Redate" once its own guards (JoinMode, nothing marked)
// have passed, and redraws its page afterwards.
#pragma once

#include "session/session.h"

namespace listscreen {

struct RedateResult {
  bool written = false;  // at least one record has its new date (the page needs redrawing)
  int redated = 0;       // records given the new date
  bool stopped = false;  // a key or click stopped the writing; the rest keep their dates
};

// The box, then the writing. Esc, a quit request or a date that fails the last check writes
// nothing. Every marked record is redated, the one at home_item too; an item naming no live
// record is passed over with a beep. Afterwards the CurrentRecord holds home_item's record
// again, the marks are as they were, and the pointer rests on the "Redate" button.
RedateResult Redate(session::Session& s, int home_item);

}  // namespace listscreen
