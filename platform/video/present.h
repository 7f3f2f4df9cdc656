// Turning the framebuffer into 32-bit ARGB pixels for a window, with the mouse pointer laid
// over the picture (the pointer never enters the framebuffer).
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/framebuffer.h"

namespace video {

using ArgbLut = std::array<uint32_t, 16>;  // colour number -> 0xAARRGGBB
ArgbLut MakeArgbLut();

// Writes the 640 x 480 screen into out, pitch_pixels apart per row.
void ExpandToArgb(const Framebuffer& screen, const ArgbLut& lut, uint32_t* out, int pitch_pixels);
// The mouse driver's arrow as a 16 x 16 image with its tip at (0, 0): where it shows the screen
// the pixel is 0 (transparent).
constexpr int kArrowSize = 16;
void ArrowImageArgb(const ArgbLut& lut, uint32_t* out /* kArrowSize * kArrowSize */);
// The mouse driver's arrow with its tip at (x, y), clipped to the screen.
void DrawPointerArgb(int x, int y, const ArgbLut& lut, uint32_t* out, int pitch_pixels);

}  // namespace video
