// What the Sort and Export boxes draw alike on a box's grey face: a title between two rules,
// cleared rows, check boxes that show "X" when chosen, and a count right-aligned in 5 cells.
#pragma once

#include <string_view>

#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace retrieval {

inline constexpr int kCheckBoxSize = 10;

void DrawBoxTitle(ui::Toolkit& tk, ui::Rect box, int y, std::string_view title);
// Clears rows y1..y2 of the box's face (inside its inner outlines).
void ClearBoxRows(ui::Toolkit& tk, ui::Rect box, int y1, int y2);
// The 10 x 10 check box with its top-left corner at (x, y), "X" inside when chosen.
void DrawCheckBox(ui::Toolkit& tk, int x, int y, bool chosen);
ui::Rect CheckBoxRect(int x, int y);
// Face text in the box's text colour.
void DrawFaceText(ui::Toolkit& tk, int x, int y, std::string_view text);
// A count right-aligned in 5 cells at (x, y), over what stood there.
void DrawFaceCount(ui::Toolkit& tk, int x, int y, int count);

}  // namespace retrieval
