// The record panel of the MAIN screen: the CurrentRecord's fields with their labels,
// underlines and date separators, the Program marker, the "ADDED" note and the item counter.
#pragma once

#include <cstdint>

#include "mainscreen/main_screen.h"

namespace mainscreen {

// How the record about to be shown was reached; decides the joins panel's highlight.
enum class Reached {
  kItem,  // stepping, opening an item, a refresh: the highlight starts on row 1 for a new
          // record and stays where it was when the same record is shown again
  kJoin,  // following a join or retracing: the row pointing back to `from` is highlighted
};

// Clears the shadow strips, draws the record panel and its raised Supp panel, the labels
// (from the settings), the underlines and the date separators. The fields and the Program
// marker are left empty; the next ShowRecord draws them.
void DrawRecordPanel(MainScreen& ctx);

// Shows the ItemList's current item: reads it into the CurrentRecord, puts its texts into
// the screen fields and draws what changed: the whole panel first when the last-activity
// marker is not "E" (which it then becomes), otherwise only the fields whose text differs,
// the Program marker and the item counter; and the joins panel. With an empty ItemList
// the panel is shown empty. `from` is the slot shown before, for Reached::kJoin.
// False when the record could not be read (the store has reported it).
bool ShowRecord(MainScreen& ctx, Reached how = Reached::kItem, int16_t from = store::kNone);

// "ADDED" at (263, 95) in MessageColor, and its erasure (seven blocks from (255, 95)).
void ShowAddedNote(MainScreen& ctx);
void EraseAddedNote(MainScreen& ctx);

// "*" at (445, 164) in UnderLines when the CurrentRecord has a Program, else the cell erased.
void DrawProgramMarker(MainScreen& ctx, bool force = false);

}  // namespace mainscreen
