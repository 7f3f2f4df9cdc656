// What the LIST screen's boxes on marked items have in common: a title centred between two
// rules, lines of text, and the progress count written over the zero as records are done.
#pragma once

#include <string_view>

#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace listscreen {

// The title centred in the box at row y, with a rule either side of it.
void DrawBoxTitle(ui::Toolkit& tk, ui::Rect box, int y, std::string_view title);
// Clears rows y1..y2 of the box's face (inside its inner outlines).
void ClearBoxRows(ui::Toolkit& tk, ui::Rect box, int y1, int y2);
// A count right-aligned in 5 cells at (x, y), over what stood there.
void DrawCount(ui::Toolkit& tk, int x, int y, int count, uint8_t colour);

}  // namespace listscreen
