// The 640 x 480 VGA screen as colour numbers 0-15, and the only drawing primitives the suite
// uses. Every primitive clips to the screen; coordinates are inclusive and may come in any order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace video {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// The standard 16-colour VGA palette as 8-bit RGB.
struct Rgb {
  uint8_t r, g, b;
};
extern const std::array<Rgb, 16> kPalette;

// The 8 x 8 IBM PC font: 8 rows per glyph, bit 7 = leftmost pixel.
const std::array<uint8_t, 8>& Glyph(uint8_t ch);

class Framebuffer {
 public:
  Framebuffer() { pixels_.fill(0); }
  uint8_t Pixel(int x, int y) const;  // 0 outside the screen
  void PutPixel(int x, int y, uint8_t colour);
  void Bar(int x1, int y1, int x2, int y2, uint8_t colour);        // filled
  void Rectangle(int x1, int y1, int x2, int y2, uint8_t colour);  // outline
  void Line(int x1, int y1, int x2, int y2, uint8_t colour);
  // Text in the IBM PC set with (x, y) the top-left corner of the first cell; only the
  // glyph's set pixels are drawn (the background shows through).
  void Text(int x, int y, std::string_view cp437, uint8_t colour);
  void Clear(uint8_t colour = 0) {
    pixels_.fill(colour);
    ++generation_;
  }

  const uint8_t* data() const { return pixels_.data(); }
  // Changes whenever a pixel may have changed; lets a backend present only when dirty.
  uint64_t generation() const { return generation_; }

 private:
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_;
  uint64_t generation_ = 0;
};

}  // namespace video
