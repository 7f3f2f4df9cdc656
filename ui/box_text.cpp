/*
 * Places titles, counts, face text and check boxes on a box's face, working out pixel positions
 * from 8-pixel cells and leaving the painting to ui/draw.h. The box must already be drawn, as only
 * small areas are painted here: ButtonColor wipes them and the caller's colour or BasicBackGround
 * writes on them.
 */
#include "ui/box_text.h"

#include <string>

#include "ui/draw.h"

namespace ui {
namespace {

constexpr int kCell = 8;
constexpr int kInset = 4;  // inside the box's two inner outlines
constexpr int kRuleGap = 8;

}  // namespace

void DrawBoxTitle(Toolkit& tk, Rect box, int y, std::string_view title) {
  PointerHidden hidden(tk);
  const int width = kCell * static_cast<int>(title.size());
  // Box edges are inclusive, hence the + 1. In a box from 100 to 299 a five-letter title is 40
  // wide and starts at 180; the rules stop at 172 and resume at 227, seven blank pixels from the
  // text on both sides.
  const int x = box.x1 + (box.x2 - box.x1 + 1 - width) / 2;
  const uint8_t colour = tk.colours.BasicBackGround;
  const int rule_y = y + kCell / 2 - 1;
  DrawLine(tk, box.x1 + 2 * kCell, rule_y, x - kRuleGap, rule_y, colour);
  DrawLine(tk, x + width + kRuleGap - 1, rule_y, box.x2 - 2 * kCell, rule_y, colour);
  DrawText(tk, x, y, title, colour);
}

void ClearBoxRows(Toolkit& tk, Rect box, int y1, int y2) {
  FillRect(tk,
           Rect{static_cast<int16_t>(box.x1 + kInset), static_cast<int16_t>(y1),
                static_cast<int16_t>(box.x2 - kInset), static_cast<int16_t>(y2)},
           tk.colours.ButtonColor);
}

void DrawCount(Toolkit& tk, int x, int y, int count, uint8_t colour) {
  // Wiped first so that no digit of an earlier count shows through. A count of more than five
  // digits is not cut and runs on past the wiped 40 pixels.
  FillRect(tk,
           Rect{static_cast<int16_t>(x), static_cast<int16_t>(y),
                static_cast<int16_t>(x + 5 * kCell - 1), static_cast<int16_t>(y + 7)},
           tk.colours.ButtonColor);
  DrawText(tk, x, y, RightAligned(count, 5), colour);
}

void DrawFaceCount(Toolkit& tk, int x, int y, int count) {
  DrawCount(tk, x, y, count, tk.colours.BasicBackGround);
}

void DrawFaceText(Toolkit& tk, int x, int y, std::string_view text) {
  DrawText(tk, x, y, text, tk.colours.BasicBackGround);
}

Rect CheckBoxRect(int x, int y) {
  return Rect{static_cast<int16_t>(x), static_cast<int16_t>(y),
              static_cast<int16_t>(x + kCheckBoxSize - 1),
              static_cast<int16_t>(y + kCheckBoxSize - 1)};
}

void DrawCheckBox(Toolkit& tk, int x, int y, bool chosen) {
  const Rect r = CheckBoxRect(x, y);
  PointerHidden hidden(tk);
  FillRect(tk, r, tk.colours.ButtonColor);
  DrawRectangle(tk, r, tk.colours.BasicBackGround);
  if (chosen) DrawText(tk, x + 1, y + 1, "X", tk.colours.BasicBackGround);
}

}  // namespace ui
