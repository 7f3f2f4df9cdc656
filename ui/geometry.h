// Rectangles, panels and boxes of the 640 x 480 screen. Coordinates are pixels, inclusive,
// x from 0 (left) to 639 and y from 0 (top) to 479.
#pragma once

#include <cstdint>

namespace ui {

struct Rect {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect kWholeScreen{0, 0, 639, 479};

// A raised or sunken rectangle filled with the background colour. Its three colours (fill,
// right/bottom edges, top/left edges) are taken from the colour roles each time it is drawn.
struct Panel {
  Rect rect;
  bool sunken = false;
};

// A dialog box: a rectangle with a drop shadow and, for set 1..10, its standard buttons.
struct Box {
  Rect rect;
  int16_t button_set = 0;  // 0 = no standard buttons
};

}  // namespace ui
