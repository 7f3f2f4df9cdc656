// The Search and replace dialog on top of the engine (replace.h): the Replace and With texts,
// the five options, the progress box, the asking display and the closing count.
#pragma once

#include "retrieval/replace.h"
#include "session/session.h"

namespace retrieval {

struct ReplaceOutcome {
  bool ran = false;  // false: "Cancel", a quit request, or nothing to replace
  ReplaceResult result;
};

// Runs the dialog and, on "Ok", the replacement. It draws over the record area: the caller
// shows its screen again whatever the outcome. The options stay in Session::carried.
ReplaceOutcome RunReplace(session::Session& s);

}  // namespace retrieval
