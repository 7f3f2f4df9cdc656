// Where the 640 x 480 picture goes in a window of any size: as large as it fits with its 4:3
// shape, centred, with the largest whole factor that fits it (the sharp step of the scaling),
// and the mapping of window pixels to screen pixels and back through that same rectangle.
#pragma once

namespace video {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;  // in the output's pixels
  int factor = 1;                  // the largest whole multiple of 640 x 480 within w x h, >= 1
  bool whole() const;              // w x h is exactly factor times 640 x 480
};

PictureRect FitPicture(int out_w, int out_h);

// An output pixel to the screen pixel under it (outside the picture: beyond 0..639/0..479,
// for the caller to clamp).
int ScreenXFromOutput(const PictureRect& r, int out_x);
int ScreenYFromOutput(const PictureRect& r, int out_y);
// The output pixel at the middle of a screen pixel, one that maps back to the same pixel.
int OutputXFromScreen(const PictureRect& r, int screen_x);
int OutputYFromScreen(const PictureRect& r, int screen_y);
// The first output pixel of a screen pixel's column or row (of 640/480: just past the picture).
int OutputXOfEdge(const PictureRect& r, int screen_x);
int OutputYOfEdge(const PictureRect& r, int screen_y);

}  // namespace video
