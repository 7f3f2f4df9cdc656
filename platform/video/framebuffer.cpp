// The drawing primitives. Colour numbers are taken modulo 16 (the VGA planes hold 4 bits);
// every primitive clips to the screen and accepts its corners in any order.
#include "platform/video/framebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace video {
namespace {

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace

uint8_t Framebuffer::Pixel(int x, int y) const {
  return OnScreen(x, y) ? pixels_[y * kScreenWidth + x] : 0;
}

void Framebuffer::PutPixel(int x, int y, uint8_t colour) {
  if (!OnScreen(x, y)) return;
  pixels_[y * kScreenWidth + x] = colour & 15;
  ++generation_;
}

void Framebuffer::Bar(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y)
    std::memset(&pixels_[y * kScreenWidth + x1], colour & 15, static_cast<size_t>(x2 - x1 + 1));
  ++generation_;
}

void Framebuffer::Rectangle(int x1, int y1, int x2, int y2, uint8_t colour) {
  Bar(x1, y1, x2, y1, colour);
  Bar(x1, y2, x2, y2, colour);
  Bar(x1, y1, x1, y2, colour);
  Bar(x2, y1, x2, y2, colour);
}

void Framebuffer::Line(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 == x2 || y1 == y2) {  // the common case: straight lines are bars
    Bar(x1, y1, x2, y2, colour);
    return;
  }
  // Bresenham; pixels off the screen are skipped one by one (lines are short). Coordinates
  // are 16-bit on this screen; anything wider is cut to that range so the arithmetic stays
  // in bounds.
  auto to16 = [](int v) { return std::clamp(v, -32768, 32767); };
  x1 = to16(x1), y1 = to16(y1), x2 = to16(x2), y2 = to16(y2);
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (OnScreen(x1, y1)) pixels_[y1 * kScreenWidth + x1] = colour & 15;
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  ++generation_;
}

void Framebuffer::Text(int x, int y, std::string_view cp437, uint8_t colour) {
  if (y <= -8 || y >= kScreenHeight) return;
  // Cells wholly left of the screen are skipped without drawing (and without x overflowing).
  while (!cp437.empty() && x <= -8) {
    cp437.remove_prefix(1);
    x += 8;
  }
  for (unsigned char ch : cp437) {
    if (x >= kScreenWidth) break;
    const auto& glyph = Glyph(ch);
    for (int row = 0; row < 8; ++row) {
      int py = y + row;
      if (py < 0 || py >= kScreenHeight) continue;
      uint8_t bits = glyph[row];
      for (int col = 0; col < 8; ++col)
        if (bits & (0x80 >> col) && x + col >= 0 && x + col < kScreenWidth)
          pixels_[py * kScreenWidth + x + col] = colour & 15;
    }
    x += 8;
  }
  ++generation_;
}

}  // namespace video
