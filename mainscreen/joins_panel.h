// The joins panel (20, 300)-(350, 420): one 13-pixel row per join of the record shown, a
// bullet at the left of each of the 8 rows, and a highlight that the user moves with Tab,
// Shift-Tab, the arrows or the mouse before following a join.
#pragma once

#include "mainscreen/main_screen.h"

namespace mainscreen {

// The top of row k's bullet and text: 300 + 13k - 3.
inline constexpr int JoinRowY(int row) {
  return 300 + 13 * row - 3;
}

// Fills the joins state from the CurrentRecord's Joins: reads each joined record (only if
// it lies inside the files) for its Topic. A join naming a deleted slot or a slot outside the
// files gets an empty row that cannot be followed. Highlight and origin as for `how`:
// reached by a join, the row pointing back to `from` is highlighted and is the origin row
// (row 1 highlighted when none points back); otherwise row 1 (none without joins), or, when
// keep_highlight, the old highlight kept in range.
void FillJoins(MainScreen& ctx, bool by_join, int16_t from, bool keep_highlight);
// The origin row from the origin slot (after the rows changed).
void RecomputeOrigin(JoinsState& joins);

// The panel and its 8 bullets: character 219 in black at (37, y - 1), then at (36, y) in
// DarkBorderEdge (dark grey when that is black).
void DrawJoinsPanel(MainScreen& ctx);
// Row 1..8: the bullet's centre and the text in TextColor (highlighted), UnderLines (origin)
// or DimmedText; a row without a join only gets its bullet back. Unless forced, a row that
// would look as it already does is not drawn.
void DrawJoinRow(MainScreen& ctx, int row, bool force = false);
// Draws every row that changed (the panel too when it is not on the screen).
void DrawJoins(MainScreen& ctx);

// Tab and Down (forward) or Shift-Tab and Up (backward): the next or previous row, wrapping.
// Nothing without joins. Only the two rows concerned are redrawn.
void MoveJoinHighlight(MainScreen& ctx, bool forward);
// A click in the panel: row (y - 309) div 13 + 1 at the pointer's present y. A row beyond
// the last join is ignored; the highlighted row is followed; another row is highlighted.
void ClickJoinsPanel(MainScreen& ctx);
// The same for a pointer y taken by the caller.
void ClickJoinsPanelAt(MainScreen& ctx, int pointer_y);

}  // namespace mainscreen
