// Where the settings editor draws: its main screen with the five group boxes and their
// buttons, the item panels, and the Colors panel. Tests look at the Colors panel's places
// named here (the element swatches, the colour grid, the background sample).
#pragma once

#include <array>

#include "ui/button.h"
#include "ui/geometry.h"

namespace qdini {

// The main screen.
inline constexpr ui::Rect kTitlePanel{20, 20, 620, 45};
inline constexpr int kTitleX = 36, kTitleY = 29;
inline constexpr int kFileLineX = 36, kFileLineY = 56;
// Group g's box: (20, y)-(420, y + 68) with y = kGroupTop + g * kGroupStep.
inline constexpr int kGroupTop = 72, kGroupStep = 76, kGroupHeight = 68;
ui::Rect GroupBox(int group);
// "DEFAULTS RESTORED" in a group's box.
inline constexpr int kRestoredX = 264, kRestoredDy = 6;

struct MainButtons {
  ui::Button help, exit;
  std::array<ui::Button, 5> set, defaults;
};
MainButtons MakeMainButtons();

// Every panel covers the area under the title and ends with its buttons at the bottom right.
inline constexpr ui::Rect kPanelArea{20, 50, 620, 450};
inline constexpr int kPanelHeadX = 36, kPanelHeadY = 58;
// "Accept" (A), also chosen by Esc where Esc does not cancel.
ui::Button AcceptButton(bool by_esc);
ui::Button SecondButton(const char* label);  // "Test" or "Cancel", beside Accept
// The background shows here on every panel (nothing is drawn over it).
inline constexpr int kBackgroundSampleX = 24, kBackgroundSampleY = 446;

// Item panels: items one under the other from kItemTop; an item of n lines is 10 n + 12
// pixels high. Texts start at kItemTextX, values shown on the first line at kItemValueX.
inline constexpr int kItemTop = 72, kItemNumberX = 36, kItemTextX = 60, kItemValueX = 420;
inline constexpr int kItemLeft = 28, kItemRight = 612;

// The Colors panel.
// Element e's row: (40, y)-(280, y + 15), y = 78 + 18 e; its swatch (the element's colour)
// fills (260, y + 3)-(276, y + 12).
ui::Rect ElementRow(int element);
ui::Rect ElementSwatch(int element);
// Colour c's cell of the grid (4 rows of 4, colour = 4 row + column): (300 + 36 column,
// 80 + 36 row), 30 pixels square.
ui::Rect ColourCell(int colour);
// The preview: a sunken panel with the sample texts and the inactive button; its inside
// shows the background at (kPreviewPanel.x1 + 4, kPreviewPanel.y2 - 4).
inline constexpr ui::Rect kPreviewPanel{30, 248, 610, 444};
// The panel's own buttons stand beside the grid.
inline constexpr ui::Rect kColorsAccept{470, 96, 600, 120}, kColorsCancel{470, 136, 600, 160};

}  // namespace qdini
