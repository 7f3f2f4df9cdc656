// What the boxes of the commands on many records draw alike on a box's grey face (the LIST
// screen's Redate, Delete and Trans boxes, the Sort and Export dialogs): a title centred between
// two rules, cleared rows, check boxes that show "X" when chosen, face text, and the progress
// count written over what stood there, right-aligned in 5 cells.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace ui {

inline constexpr int kCheckBoxSize = 10;

// The title centred in the box at row y, with a rule either side of it.
void DrawBoxTitle(Toolkit& tk, Rect box, int y, std::string_view title);
// Clears rows y1..y2 of the box's face (inside its inner outlines).
void ClearBoxRows(Toolkit& tk, Rect box, int y1, int y2);
// A count right-aligned in 5 cells at (x, y), over what stood there.
void DrawCount(Toolkit& tk, int x, int y, int count, uint8_t colour);
// The same in the face's text colour.
void DrawFaceCount(Toolkit& tk, int x, int y, int count);
// Face text in the box's text colour.
void DrawFaceText(Toolkit& tk, int x, int y, std::string_view text);
// The 10 x 10 check box with its top-left corner at (x, y), "X" inside when chosen.
void DrawCheckBox(Toolkit& tk, int x, int y, bool chosen);
Rect CheckBoxRect(int x, int y);

}  // namespace ui
