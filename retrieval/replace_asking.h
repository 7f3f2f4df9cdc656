// The asking display of Search and replace: the record as changed so far in the record panel
// (and the program panel for a match in Program or Parameters), the match drawn over its place
// in the field, and the three answers "UPDATE", "SKIP" and "CANCEL".
#pragma once

#include <optional>

#include "retrieval/replace.h"
#include "session/session.h"

namespace retrieval {

// Where the pointer stood at the last answer; it is put back there for the next question, so
// that a user clicking through the matches need not move it.
struct AskingPointer {
  std::optional<int> x, y;
};

// Draws the match over the record area and waits for its answer: U, S, C or Esc, or a click
// on their buttons. A quit request answers "CANCEL". The caller redraws what it needs after.
ReplaceAnswer AskAboutMatch(session::Session& s, const ReplaceMatch& match, AskingPointer& pointer);

// The record panel field (record_fields.h numbering) behind a searched field; 0 for Program
// and Parameters, which the program panel shows.
int RecordPanelField(int replace_field);

}  // namespace retrieval
