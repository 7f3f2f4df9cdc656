// Where the picture goes in windows of every shape, and window pixels to screen pixels and back.
#include "platform/video/scaling.h"

#include <gtest/gtest.h>

namespace video {
namespace {

TEST(Scaling, ThePictureFillsTheWindowWithItsShape) {
  const struct {
    int out_w, out_h, x, y, w, h, factor;
    bool whole;
  } cases[] = {
      {640, 480, 0, 0, 640, 480, 1, true},
      {800, 600, 0, 0, 800, 600, 1, false},     // between whole factors: not left at 1x
      {1000, 600, 100, 0, 800, 600, 1, false},  // too wide: borders left and right
      {1280, 960, 0, 0, 1280, 960, 2, true},
      {1280, 1000, 0, 20, 1280, 960, 2, true},  // too tall: borders above and below
      {1919, 1080, 239, 0, 1440, 1080, 2, false},
      {1920, 1440, 0, 0, 1920, 1440, 3, true},
      {400, 300, 0, 0, 400, 300, 1, false},  // smaller than the screen: still all of it
  };
  for (const auto& c : cases) {
    const PictureRect r = FitPicture(c.out_w, c.out_h);
    EXPECT_EQ(r.x, c.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.y, c.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.w, c.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.h, c.h) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.factor, c.factor) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.whole(), c.whole) << c.out_w << "x" << c.out_h;
  }
}

TEST(Scaling, PositionsMapThroughThePictureAndBack) {
  for (const auto& [out_w, out_h] :
       {std::pair{640, 480}, {1000, 600}, {1919, 1080}, {1280, 1000}}) {
    const PictureRect r = FitPicture(out_w, out_h);
    for (int sx : {0, 1, 319, 638, 639}) {
      EXPECT_EQ(ScreenXFromOutput(r, OutputXFromScreen(r, sx)), sx) << out_w << " " << sx;
    }
    for (int sy : {0, 1, 240, 479}) {
      EXPECT_EQ(ScreenYFromOutput(r, OutputYFromScreen(r, sy)), sy) << out_h << " " << sy;
    }
    // The borders lie off the screen's pixels, on the side they are on.
    if (r.x > 0) {
      EXPECT_LT(ScreenXFromOutput(r, r.x - 1), 0);
      EXPECT_GE(ScreenXFromOutput(r, r.x + r.w), 640);
    }
    if (r.y > 0) {
      EXPECT_LT(ScreenYFromOutput(r, r.y - 1), 0);
      EXPECT_GE(ScreenYFromOutput(r, r.y + r.h), 480);
    }
  }
  const PictureRect twice = FitPicture(1280, 960);
  EXPECT_EQ(ScreenXFromOutput(twice, 200), 100);
  EXPECT_EQ(ScreenYFromOutput(twice, 101), 50);
  EXPECT_EQ(ScreenXFromOutput(twice, OutputXFromScreen(twice, 100)), 100);
  EXPECT_EQ(OutputXOfEdge(twice, 100), 200);
  EXPECT_EQ(OutputXOfEdge(twice, 640), 1280);
}

}  // namespace
}  // namespace video
