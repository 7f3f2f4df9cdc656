/*
 * Checks with fixed numbers the arithmetic that ties the list's 16-line pages to screen
 * coordinates. Positions lead to pages and bases, pages to the thumb's height, and clicks back to
 * pages or lines. The slider cases share one rectangle from the screen layout, and their pixels
 * hold only for that layout.
 */
#include <gtest/gtest.h>

#include "listscreen/list_geometry.h"
#include "ui/layout.h"

namespace {

using namespace listscreen;

const ui::Rect kSlider = ui::LayoutScreens().list.slider_track.rect;

TEST(ListGeometry, PagesAndTheirBases) {
  struct {
    int count, pages;
  } const pages[] = {{1, 1}, {15, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 3}, {32000, 2000}};
  for (const auto& c : pages) EXPECT_EQ(PageCount(c.count), c.pages) << c.count;
  struct {
    int position, page, base;
  } const positions[] = {{1, 1, 0}, {16, 1, 0}, {17, 2, 16}, {32, 2, 16}, {33, 3, 32}};
  for (const auto& c : positions) {
    EXPECT_EQ(PageOf(c.position), c.page) << c.position;
    EXPECT_EQ(PageBase(c.position), c.base) << c.position;
  }
}

// The track runs from 103 to 397 (h = 294); the thumb stands at top + page (h + 1) / pages,
// rounded to the nearest pixel.
TEST(ListGeometry, ThumbPositionsForOneToSeveralPages) {
  const SliderTrack track = TrackOf(kSlider);
  ASSERT_EQ(track.top, 103);
  ASSERT_EQ(track.bottom, 397);
  // Page 2 of 3 gives 103 + 2 * 295 / 3 = 299.67, so 300. A half rounds up: page 1 of 2 gives
  // 250.5, so 251. The last page stands at 398, one past the track's bottom.
  struct {
    int page, pages, y;
  } const cases[] = {{1, 1, 398}, {1, 2, 251}, {2, 2, 398}, {1, 3, 201},    {2, 3, 300},
                     {3, 3, 398}, {1, 4, 177}, {3, 4, 324}, {1, 2000, 103}, {1000, 2000, 251}};
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbY(track, c.page, c.pages), c.y) << c.page << " of " << c.pages;
  }
}

TEST(ListGeometry, SliderClicksPickPages) {
  struct {
    int y, pages, page;
  } const cases[] = {
      {90, 3, 1},  {99, 3, 1},   // at or above the panel top
      {402, 3, 3}, {412, 3, 3},  // at or below the panel bottom
      {100, 3, 1}, {103, 3, 1},  // offset clamped to 1
      {201, 3, 1}, {202, 3, 2},  // 98 / 98.33 and 99 / 98.33
      {299, 3, 2}, {300, 3, 3}, {401, 3, 3}, {250, 1, 1}, {250, 2, 1}, {251, 2, 2},
  };
  // The offset from the track's top is divided by 295 / pages and rounded up, then held to the
  // last page: y 401 gives 298 / 98.33, which would round up to 4 but picks page 3.
  for (const auto& c : cases) {
    EXPECT_EQ(PageOfSliderClick(kSlider, c.y, c.pages), c.page) << c.y << " " << c.pages;
  }
  EXPECT_TRUE(OnSlider(kSlider, 436, 89));
  EXPECT_TRUE(OnSlider(kSlider, 450, 412));
  EXPECT_FALSE(OnSlider(kSlider, 435, 200));
  EXPECT_FALSE(OnSlider(kSlider, 443, 413));
}

TEST(ListGeometry, ClicksInTheListAreaPickLines) {
  struct {
    int x, y, line;
  } const cases[] = {{100, 77, 1}, {100, 99, 1},  {100, 100, 2}, {38, 389, 16}, {430, 399, 16},
                     {100, 76, 0}, {100, 400, 0}, {37, 200, 0},  {431, 200, 0}};
  for (const auto& c : cases) EXPECT_EQ(LineOfClick(70, c.x, c.y), c.line) << c.x << "," << c.y;
}

}  // namespace
