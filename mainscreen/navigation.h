// Moving between records on the MAIN screen: stepping through the ItemList, following the
// highlighted join and retracing the way back.
#pragma once

#include "mainscreen/main_screen.h"

namespace mainscreen {

enum class Direction { kPrevious, kNext };

// Previous or next item, wrapping at both ends; the item left behind goes on the retrace
// stack. Beeps with fewer than 2 items or in join mode.
void StepItem(MainScreen& ctx, Direction direction);
// Follows the highlighted join: the record shown goes on the retrace stack; the joined
// record's item becomes current when it is in the ItemList, else it replaces the current
// entry. Beeps in select mode, without joins or highlight, and for a join that names no
// live record.
void FollowJoin(MainScreen& ctx);
// Takes the newest slot off the retrace stack and shows it the same way. With an empty
// stack: "Fully retraced" and a beep. Beeps in select mode.
void Retrace(MainScreen& ctx);

}  // namespace mainscreen
