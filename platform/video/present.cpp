#include "platform/video/present.h"

#include <cstddef>

namespace video {
namespace {

// The mouse driver's standard arrow: 16 x 16 screen mask (AND) and cursor mask (XOR), one
// 16-bit row each, bit 15 leftmost. AND 0/XOR 0 is black, AND 0/XOR 1 white, AND 1/XOR 0
// shows the screen, AND 1/XOR 1 inverts it.
constexpr uint16_t kScreenMask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                      0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                      0x30FF, 0xF87F, 0xF87F, 0xFC7F};
constexpr uint16_t kCursorMask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                      0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                      0x0600, 0x0300, 0x0300, 0x0000};

}  // namespace

ArgbLut MakeArgbLut() {
  ArgbLut lut{};
  for (int i = 0; i < 16; ++i)
    lut[i] =
        0xFF000000u | uint32_t{kPalette[i].r} << 16 | uint32_t{kPalette[i].g} << 8 | kPalette[i].b;
  return lut;
}

void ExpandToArgb(const Framebuffer& screen, const ArgbLut& lut, uint32_t* out, int pitch_pixels) {
  const uint8_t* src = screen.data();
  for (int y = 0; y < kScreenHeight; ++y) {
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch_pixels;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = lut[src[x] & 15];
    src += kScreenWidth;
  }
}

void ArrowImageArgb(const ArgbLut& lut, uint32_t* out) {
  for (int row = 0; row < kArrowSize; ++row)
    for (int col = 0; col < kArrowSize; ++col) {
      const bool screen_bit = kScreenMask[row] & (0x8000 >> col);
      const bool cursor_bit = kCursorMask[row] & (0x8000 >> col);
      // The standard arrow inverts no pixel; an image cannot, and such a pixel is left out.
      out[row * kArrowSize + col] = screen_bit ? 0u : cursor_bit ? lut[15] : lut[0];
    }
}

void DrawPointerArgb(int x, int y, const ArgbLut& lut, uint32_t* out, int pitch_pixels) {
  for (int row = 0; row < 16; ++row) {
    int py = y + row;
    if (py < 0 || py >= kScreenHeight) continue;
    uint32_t* line = out + static_cast<std::ptrdiff_t>(py) * pitch_pixels;
    for (int col = 0; col < 16; ++col) {
      int px = x + col;
      if (px < 0 || px >= kScreenWidth) continue;
      bool screen_bit = kScreenMask[row] & (0x8000 >> col);
      bool cursor_bit = kCursorMask[row] & (0x8000 >> col);
      if (!screen_bit) {
        line[px] = cursor_bit ? lut[15] : lut[0];
      } else if (cursor_bit) {
        // The driver XORs the colour number with 15 (brown and light blue are not each
        // other's RGB inverse, so this goes through the colour number).
        for (int c = 0; c < 16; ++c)
          if (line[px] == lut[c]) {
            line[px] = lut[c ^ 15];
            break;
          }
      }
    }
  }
}

}  // namespace video
