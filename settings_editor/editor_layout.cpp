/*
 * Turns group, element and colour numbers into screen rectangles and makes the buttons with their
 * labels.
 */
#include "settings_editor/editor_layout.h"

namespace qdini {
namespace {

int16_t S(int v) {
  return static_cast<int16_t>(v);
}

}  // namespace

// Group 2 gives y = 72 + 2 * 76 = 224, so its box is (20, 224)-(420, 292).
ui::Rect GroupBox(int group) {
  const int y = kGroupTop + group * kGroupStep;
  return {20, S(y), 420, S(y + kGroupHeight)};
}

MainButtons MakeMainButtons() {
  // The capital in a label is the key that chooses the button, so the twelve on the main screen
  // must all differ: G S C F Q, E O L M P, H and X.
  static constexpr std::array<const char*, 5> kSet{"set General", "set Sound", "set Colors",
                                                   "set Field names", "set Qdpa options"};
  static constexpr std::array<const char*, 5> kDefaults{
      "gEneral defaults", "sOund defaults", "coLor defaults", "naMe defaults", "qdPa defaults"};
  MainButtons b;
  b.help = ui::MakeButton(440, 23, 520, 42, "Help");
  b.exit = ui::MakeButton(530, 23, 610, 42, "eXit", ui::keycode::kEsc);
  for (int g = 0; g < 5; ++g) {
    const ui::Rect box = GroupBox(g);
    b.set[g] = ui::MakeButton(432, box.y1 + 4, 610, box.y1 + 30, kSet[g]);
    b.defaults[g] = ui::MakeButton(432, box.y1 + 38, 610, box.y2 - 4, kDefaults[g]);
  }
  return b;
}

ui::Button AcceptButton(bool by_esc) {
  return ui::MakeButton(440, 420, 520, 442, "Accept", by_esc ? ui::keycode::kEsc : 0);
}

ui::Button SecondButton(const char* label) {
  return ui::MakeButton(530, 420, 610, 442, label);
}

ui::Rect ElementRow(int element) {
  const int y = 78 + 18 * element;
  return {40, S(y), 280, S(y + 15)};
}

ui::Rect ElementSwatch(int element) {
  const ui::Rect row = ElementRow(element);
  return {260, S(row.y1 + 3), 276, S(row.y1 + 12)};
}

// Colour 6 is column 2, row 1: (372, 116)-(401, 145). Both edges belong to the cell, hence 29 for
// 30 pixels.
ui::Rect ColourCell(int colour) {
  const int x = 300 + 36 * (colour % 4);
  const int y = 80 + 36 * (colour / 4);
  return {S(x), S(y), S(x + 29), S(y + 29)};
}

}  // namespace qdini
