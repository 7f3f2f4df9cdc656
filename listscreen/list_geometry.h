// Where things are on the LIST screen and which page or line a click picks: the arithmetic of
// the page, the slider and the list area, kept apart from drawing so that it can be checked
// on its own.
#pragma once

#include "ui/geometry.h"

namespace listscreen {

inline constexpr int kLinesPerPage = 16;

// count div 16, plus one for a part page.
int PageCount(int count);
// The page holding position n (1..count) and that page's base (16 x (page - 1)).
int PageOf(int position);
int PageBase(int position);

// The slider's track as the thumb moves on it: from its panel's top + 4 to its bottom - 5.
struct SliderTrack {
  int top = 0, bottom = 0;
  int height() const { return bottom - top; }
};
SliderTrack TrackOf(const ui::Rect& slider_panel);
// The thumb's centre for a page: top + page (h + 1) / pages, in floating point, rounded.
int ThumbY(const SliderTrack& track, int page, int pages);
// The page a click on the slider panel at y picks (at or above the panel top page 1, at or
// below its bottom the last page).
int PageOfSliderClick(const ui::Rect& slider_panel, int y, int pages);
// Whether a press lands on the slider panel (grown by 5 pixels sideways and 10 up and down).
bool OnSlider(const ui::Rect& slider_panel, int x, int y);

// The line (1..16) a click in the list area picks, or 0 outside the area. list_top is the
// list panel's top; the three rows above line 1's band count as line 1.
int LineOfClick(int list_top, int x, int y);
// The top row of line i's text.
inline int LineY(int list_top, int line) {
  return list_top + 20 * line;
}

}  // namespace listscreen
