/*
 * Fits the picture into an output of any size and converts positions both ways through the
 * resulting rectangle. The products are taken in long long before dividing, and the edge functions
 * round up where the screen functions round down, so both agree on which pixel owns a position.
 */
#include "platform/video/scaling.h"

#include <algorithm>

#include "platform/video/framebuffer.h"

namespace video {
namespace {

// Rounds towards minus infinity, so that positions left of or above the picture stay off it.
int FloorDiv(long long a, long long b) {
  long long q = a / b;
  // C++ division cuts towards zero: -1 / 2 gives 0, and this makes it -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

bool PictureRect::whole() const {
  return w == kScreenWidth * factor && h == kScreenHeight * factor;
}

PictureRect FitPicture(int out_w, int out_h) {
  PictureRect r;
  out_w = std::max(out_w, 1);
  out_h = std::max(out_h, 1);
  // Compares the shapes without fractions: 1000 x 600 gives 480000 >= 384000, so the height limits
  // and the picture is 800 x 600 at x = 100.
  if (static_cast<long long>(out_w) * kScreenHeight >=
      static_cast<long long>(out_h) * kScreenWidth) {
    r.h = out_h;
    r.w = static_cast<int>(static_cast<long long>(out_h) * kScreenWidth / kScreenHeight);
  } else {
    r.w = out_w;
    r.h = static_cast<int>(static_cast<long long>(out_w) * kScreenHeight / kScreenWidth);
  }
  // A 1 x 1 output rounds h to 0, and the mapping divides by these sides.
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  r.factor = std::max(1, std::min(r.w / kScreenWidth, r.h / kScreenHeight));
  return r;
}

int ScreenXFromOutput(const PictureRect& r, int out_x) {
  return FloorDiv(static_cast<long long>(out_x - r.x) * kScreenWidth, r.w);
}

int ScreenYFromOutput(const PictureRect& r, int out_y) {
  return FloorDiv(static_cast<long long>(out_y - r.y) * kScreenHeight, r.h);
}

int OutputXOfEdge(const PictureRect& r, int screen_x) {
  // Negating twice turns the floor into a ceiling: with w = 800 and x = 100, column 1 starts at
  // 100 + 2 = 102.
  return r.x - FloorDiv(-static_cast<long long>(screen_x) * r.w, kScreenWidth);
}

int OutputYOfEdge(const PictureRect& r, int screen_y) {
  return r.y - FloorDiv(-static_cast<long long>(screen_y) * r.h, kScreenHeight);
}

int OutputXFromScreen(const PictureRect& r, int screen_x) {
  const int first = OutputXOfEdge(r, screen_x), last = OutputXOfEdge(r, screen_x + 1) - 1;
  // In a picture narrower than 640 some columns own no output pixel, so last falls below first.
  return last < first ? first : (first + last) / 2;
}

int OutputYFromScreen(const PictureRect& r, int screen_y) {
  const int first = OutputYOfEdge(r, screen_y), last = OutputYOfEdge(r, screen_y + 1) - 1;
  return last < first ? first : (first + last) / 2;
}

}  // namespace video
