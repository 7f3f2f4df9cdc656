/*
 * Draws the common parts of a box's face straight through the toolkit, keeping no state of its
 * own. Rectangles include their last pixel, hence the -1 in the sums, and text is measured in
 * cells 8 pixels wide. Check boxes and counts are filled with the face colour before they are
 * drawn, so they can be drawn again in place.
 */
#include "retrieval/box_rows.h"

#include <string>

#include "ui/draw.h"

namespace retrieval {
namespace {

constexpr int kCell = 8;
constexpr int kInset = 4;  // inside the box's two inner outlines
constexpr int kRuleGap = 8;

}  // namespace

void DrawBoxTitle(ui::Toolkit& tk, ui::Rect box, int y, std::string_view title) {
  ui::PointerHidden hidden(tk);
  const int width = kCell * static_cast<int>(title.size());
  // With a box from 0 to 319 and ten characters, width is 80 and x is 120. The rules then run from
  // 16 to 112 and from 207 to 303; the -1 in the right one leaves seven clear pixels on both sides
  // of the title.
  const int x = box.x1 + (box.x2 - box.x1 + 1 - width) / 2;
  const uint8_t colour = tk.colours.BasicBackGround;
  const int rule_y = y + kCell / 2 - 1;
  ui::DrawLine(tk, box.x1 + 2 * kCell, rule_y, x - kRuleGap, rule_y, colour);
  ui::DrawLine(tk, x + width + kRuleGap - 1, rule_y, box.x2 - 2 * kCell, rule_y, colour);
  ui::DrawText(tk, x, y, title, colour);
}

void ClearBoxRows(ui::Toolkit& tk, ui::Rect box, int y1, int y2) {
  ui::FillRect(tk,
               ui::Rect{static_cast<int16_t>(box.x1 + kInset), static_cast<int16_t>(y1),
                        static_cast<int16_t>(box.x2 - kInset), static_cast<int16_t>(y2)},
               tk.colours.ButtonColor);
}

ui::Rect CheckBoxRect(int x, int y) {
  return ui::Rect{static_cast<int16_t>(x), static_cast<int16_t>(y),
                  static_cast<int16_t>(x + kCheckBoxSize - 1),
                  static_cast<int16_t>(y + kCheckBoxSize - 1)};
}

void DrawCheckBox(ui::Toolkit& tk, int x, int y, bool chosen) {
  const ui::Rect r = CheckBoxRect(x, y);
  ui::PointerHidden hidden(tk);
  ui::FillRect(tk, r, tk.colours.ButtonColor);
  ui::DrawRectangle(tk, r, tk.colours.BasicBackGround);
  // One pixel in from the corner, the 8-pixel cell fits exactly inside the 10-pixel outline.
  if (chosen) ui::DrawText(tk, x + 1, y + 1, "X", tk.colours.BasicBackGround);
}

void DrawFaceText(ui::Toolkit& tk, int x, int y, std::string_view text) {
  ui::DrawText(tk, x, y, text, tk.colours.BasicBackGround);
}

void DrawFaceCount(ui::Toolkit& tk, int x, int y, int count) {
  ui::FillRect(tk,
               ui::Rect{static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<int16_t>(x + 5 * kCell - 1), static_cast<int16_t>(y + 7)},
               tk.colours.ButtonColor);
  ui::DrawText(tk, x, y, ui::RightAligned(count, 5), tk.colours.BasicBackGround);
}

}  // namespace retrieval
