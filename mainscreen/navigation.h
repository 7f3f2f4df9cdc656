// Moving between records on the MAIN screen: stepping through the ItemList, following the
// highlighted join and retracing the way back.
#pragma once

#include "mainscreen/main_screen.h"

namespace mainscreen {

enum class Direction { kPrevious, kNext };

// Previous or next item, wrapping at both ends; the item left behind goes on the retrace
// stack. The command loop has checked that there are 2 items or more and no join mode.
void StepItem(MainScreen& ctx, Direction direction);
// Follows the highlighted join: the record shown goes on the retrace stack; the joined
// record's item becomes current when it is in the ItemList, else it replaces the current
// entry. Beeps for a join that names no live record (the loop refuses it in select mode and
// without joins or highlight).
void FollowJoin(MainScreen& ctx);
// Takes the newest slot off the retrace stack and shows it the same way (the loop answers an
// empty stack and select mode).
void Retrace(MainScreen& ctx);

}  // namespace mainscreen
