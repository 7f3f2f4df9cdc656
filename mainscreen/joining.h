// Making and breaking joins between records. A join is set up in join mode: Join on the MAIN
// screen remembers the record shown (the JoinSource), the user picks the other record on the
// LIST screen, and the pick calls CompleteJoin. Both records list each other in their Joins,
// used places first.
#pragma once

#include <cstdint>

#include "mainscreen/main_screen.h"

namespace mainscreen {

// Starts join mode on the record shown ("Join" drawn down). The command loop has checked the
// modes, the list and the eighth join place; false (nothing changed) when no record is shown.
bool StartJoin(MainScreen& ctx);
// Ends join mode and draws "Join" up (J, the button or Esc in join mode).
void CancelJoin(MainScreen& ctx);
// The record picked on the LIST screen while in join mode. Beeps and stays in join mode when
// the picked record already lists the JoinSource, has no free place, is the JoinSource
// itself or no live record; otherwise writes both records and ends join mode (the button is
// left up for the next drawing of the MAIN screen). True when the join was made.
bool CompleteJoin(MainScreen& ctx, int16_t picked_slot);

// Whether there is a join to break: a record shown and a join highlighted.
bool CanBreak(const MainScreen& ctx);
// Removes the highlighted join from both records (after the confirmation); the rows below
// move up, the highlight stays in range and the panel is redrawn. Beeps when CanBreak fails.
bool BreakJoin(MainScreen& ctx);

}  // namespace mainscreen
