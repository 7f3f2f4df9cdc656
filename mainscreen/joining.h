// Making and breaking joins between records. A join is set up in join mode: Join on the MAIN
// screen remembers the record shown (the JoinSource), the user picks the other record on the
// LIST screen, and the pick calls CompleteJoin. Both records list each other in their Joins,
// used places first.
#pragma once

#include <cstdint>

#include "mainscreen/main_screen.h"

namespace mainscreen {

// The J key and the "Join" button: in select mode the button is shown pressed and beeps; in
// join mode the join is cancelled; otherwise join mode starts when there is a record with a
// free eighth join place, else the button is shown pressed and beeps.
void JoinCommand(MainScreen& ctx);
// Starts join mode on the record shown ("Join" drawn down). False (nothing changed) when
// there is no record shown, its eighth join place is used, or a mode is on.
bool StartJoin(MainScreen& ctx);
// Ends join mode and draws "Join" up (J, the button or Esc in join mode).
void CancelJoin(MainScreen& ctx);
// The record picked on the LIST screen while in join mode. Beeps and stays in join mode when
// the picked record already lists the JoinSource, has no free place, is the JoinSource
// itself or no live record; otherwise writes both records and ends join mode (the button is
// left up for the next drawing of the MAIN screen). True when the join was made.
bool CompleteJoin(MainScreen& ctx, int16_t picked_slot);

// Whether Break may be asked for: not in a mode and a join highlighted.
bool CanBreak(const MainScreen& ctx);
// Removes the highlighted join from both records (after the confirmation); the rows below
// move up, the highlight stays in range and the panel is redrawn. Beeps when CanBreak fails.
bool BreakJoin(MainScreen& ctx);

}  // namespace mainscreen
