/*
 * Converts between 1-based item positions, pages and lines, and the pixels of the slider and list
 * area, by pure arithmetic.
 */
#include "listscreen/list_geometry.h"

#include <algorithm>
#include <cmath>

namespace listscreen {

int PageCount(int count) {
  return count / kLinesPerPage + (count % kLinesPerPage != 0 ? 1 : 0);
}

int PageOf(int position) {
  return (position - 1) / kLinesPerPage + 1;
}

int PageBase(int position) {
  return kLinesPerPage * ((position - 1) / kLinesPerPage);
}

SliderTrack TrackOf(const ui::Rect& slider_panel) {
  return {slider_panel.y1 + 4, slider_panel.y2 - 5};
}

int ThumbY(const SliderTrack& track, int page, int pages) {
  if (pages < 1) return track.top;
  // With top 100, height 200 and 4 pages, page 1 gives 150.25, so 150; page 4 gives 301, one past
  // the bottom.
  const double y = track.top + static_cast<double>(page) * (track.height() + 1) / pages;
  return static_cast<int>(std::lround(y));
}

int PageOfSliderClick(const ui::Rect& slider_panel, int y, int pages) {
  if (pages < 1) return 1;
  if (y <= slider_panel.y1) return 1;
  if (y >= slider_panel.y2) return pages;
  const SliderTrack track = TrackOf(slider_panel);
  const int h = track.height();
  const int offset = std::clamp(y - track.top, 1, std::max(h, 1));
  const double per_page = static_cast<double>(h + 1) / pages;
  // With h 200 and 4 pages a page spans 50.25 pixels: offset 50 picks page 1, offset 51 page 2.
  const int page = static_cast<int>(std::trunc(offset / per_page)) + 1;
  return std::clamp(page, 1, pages);
}

bool OnSlider(const ui::Rect& p, int x, int y) {
  return x >= p.x1 - 5 && x <= p.x2 + 5 && y >= p.y1 - 10 && y <= p.y2 + 10;
}

int LineOfClick(int list_top, int x, int y) {
  if (x < 38 || x > 430 || y < list_top + 7 || y > list_top + 329) return 0;
  return (y - list_top - 10) / 20 + 1;
}

}  // namespace listscreen
