/*
 * Draws on framebuffers in memory and checks the result by reading pixels back, so no window is
 * needed. Shapes run from a table in which each case names a drawing method, its corners and the
 * pixels expected. Separate tests cover access outside the screen, the generation counter and text
 * clipping. The last test reads the glyph table directly, without drawing. Counting the pixels of
 * a colour over the whole screen catches stray ones that spot checks would miss.
 */
#include "platform/video/framebuffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace video {
namespace {

struct Point {
  int x, y;
};

// Every pixel of colour c in the framebuffer, in row order.
std::vector<std::pair<int, int>> PixelsOf(const Framebuffer& fb, uint8_t c) {
  // The scan stays within the screen, so a size of 0 means that nothing visible has the colour. A
  // write that wrapped onto another row would still be found.
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (fb.Pixel(x, y) == c) out.emplace_back(x, y);
  return out;
}

struct ShapeCase {
  const char* what;
  // Bar, Rectangle and Line share this signature, so a pointer to member lets one test body run
  // them all.
  void (Framebuffer::*draw)(int, int, int, int, uint8_t);
  int x1, y1, x2, y2;
  std::vector<Point> set;    // must be colour 5
  std::vector<Point> clear;  // must stay 0
  int count;                 // pixels of colour 5 in all
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.what;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, DrawExactlyTheirPixels) {
  const ShapeCase& c = GetParam();
  // A new framebuffer for each case: the clear list relies on untouched pixels reading 0.
  Framebuffer fb;
  (fb.*c.draw)(c.x1, c.y1, c.x2, c.y2, 5);
  for (Point p : c.set) EXPECT_EQ(fb.Pixel(p.x, p.y), 5) << p.x << "," << p.y;
  for (Point p : c.clear) EXPECT_EQ(fb.Pixel(p.x, p.y), 0) << p.x << "," << p.y;
  // The two lists only sample the shape; the total also rules out extra pixels anywhere else on
  // the screen.
  EXPECT_EQ(PixelsOf(fb, 5).size(), static_cast<size_t>(c.count));
}

// Both corners belong to a shape, so counts are inclusive: 5 to 10 by 5 to 8 gives 6 * 4. Clipped
// shapes count only what is visible. The rectangle from (-2, 470) to (5, 500) keeps 6 pixels of
// its top edge and 10 of its right edge, less the corner they share, which makes 15; its left and
// bottom edges are off the screen.
INSTANTIATE_TEST_SUITE_P(
    Primitives, Shapes,
    testing::Values(
        ShapeCase{"bar corners inclusive",
                  &Framebuffer::Bar,
                  5,
                  5,
                  10,
                  8,
                  {{5, 5}, {10, 8}, {10, 5}, {5, 8}},
                  {{4, 5}, {11, 8}, {5, 9}},
                  6 * 4},
        ShapeCase{"bar corners swapped", &Framebuffer::Bar, 10, 8, 5, 5, {{5, 5}, {10, 8}}, {}, 24},
        ShapeCase{
            "bar clipped top-left", &Framebuffer::Bar, -5, -5, 3, 2, {{0, 0}, {3, 2}}, {}, 12},
        ShapeCase{"bar clipped bottom-right",
                  &Framebuffer::Bar,
                  630,
                  470,
                  700,
                  600,
                  {{639, 479}, {630, 470}},
                  {{629, 479}},
                  10 * 10},
        ShapeCase{"bar off screen", &Framebuffer::Bar, 640, 0, 700, 10, {}, {}, 0},
        ShapeCase{"rectangle is an outline",
                  &Framebuffer::Rectangle,
                  10,
                  10,
                  14,
                  13,
                  {{10, 10}, {14, 13}, {14, 10}, {10, 13}, {12, 10}, {10, 12}},
                  {{12, 12}},
                  5 * 2 + 2 * 2},
        ShapeCase{"rectangle partly off screen",
                  &Framebuffer::Rectangle,
                  -2,
                  470,
                  5,
                  500,
                  {{5, 479}, {0, 470}, {5, 470}},
                  {{0, 479}},
                  6 + 10 - 1},
        ShapeCase{"diagonal line",
                  &Framebuffer::Line,
                  0,
                  0,
                  3,
                  3,
                  {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
                  {{1, 0}},
                  4},
        ShapeCase{
            "diagonal line reversed", &Framebuffer::Line, 3, 3, 0, 0, {{0, 0}, {3, 3}}, {}, 4},
        ShapeCase{"steep line has one pixel per row",
                  &Framebuffer::Line,
                  0,
                  0,
                  2,
                  6,
                  {{0, 0}, {2, 6}, {1, 3}},
                  {},
                  7},
        ShapeCase{"flat line has one pixel per column",
                  &Framebuffer::Line,
                  20,
                  10,
                  30,
                  13,
                  {{20, 10}, {30, 13}},
                  {},
                  11},
        ShapeCase{"line clipped", &Framebuffer::Line, -10, 5, 10, 5, {{0, 5}, {10, 5}}, {}, 11},
        ShapeCase{"diagonal line entering the screen",
                  &Framebuffer::Line,
                  -3,
                  -3,
                  2,
                  2,
                  {{0, 0}, {2, 2}},
                  {},
                  3}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique
      // within the suite. Two descriptions that differ only in punctuation would therefore
      // collide.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(Framebuffer, PixelsOutsideAreIgnoredAndReadAsZero) {
  Framebuffer fb;
  // A background other than 0 shows that the zeros read outside the screen below are not just the
  // cleared colour.
  fb.Clear(3);
  fb.PutPixel(-1, 0, 7);
  fb.PutPixel(640, 0, 7);
  fb.PutPixel(0, 480, 7);
  EXPECT_EQ(PixelsOf(fb, 7).size(), 0u);
  EXPECT_EQ(fb.Pixel(-1, 0), 0);
  EXPECT_EQ(fb.Pixel(0, 480), 0);
  fb.PutPixel(639, 479, 0x1E);  // only the low 4 bits exist
  EXPECT_EQ(fb.Pixel(639, 479), 14);
}

TEST(Framebuffer, GenerationChangesWhenDrawing) {
  Framebuffer fb;
  // The value is taken again before each step, so every drawing call must change it by itself.
  // Only inequality is checked, not the direction or size of the change.
  uint64_t g = fb.generation();
  fb.Bar(0, 0, 1, 1, 2);
  EXPECT_NE(fb.generation(), g);
  g = fb.generation();
  fb.Text(100, 100, "x", 1);
  EXPECT_NE(fb.generation(), g);
  g = fb.generation();
  fb.Clear();
  EXPECT_NE(fb.generation(), g);
}

TEST(Framebuffer, TextDrawsGlyphBitsOnlyAndClips) {
  Framebuffer fb;
  fb.Clear(1);
  fb.Text(16, 24, "A\xDB", 14);  // 'A', then the full block
  const auto& a = Glyph('A');
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // The top bit of a row byte is its leftmost pixel: column 0 tests 0x80 and column 7 tests
      // 0x01. Where the bit is clear, the background colour 1 must survive.
      bool set = a[row] & (0x80 >> col);
      EXPECT_EQ(fb.Pixel(16 + col, 24 + row), set ? 14 : 1) << row << "," << col;
      EXPECT_EQ(fb.Pixel(24 + col, 24 + row), 14);  // 219 covers its whole cell
    }
  // Text running off the right edge stops there; nothing wraps onto the next rows.
  Framebuffer clip;
  // Only columns 636 to 639 and rows 476 to 479 of the first cell are visible; the second cell
  // starts at 644.
  clip.Text(636, 476, "\xDB\xDB", 9);
  EXPECT_EQ(PixelsOf(clip, 9).size(), 4u * 4u);
  EXPECT_EQ(clip.Pixel(636, 476), 9);
  EXPECT_EQ(clip.Pixel(639, 479), 9);
  // Text starting left of the screen shows its visible part.
  Framebuffer left;
  left.Text(-4, 0, "\xDB", 9);
  EXPECT_EQ(PixelsOf(left, 9).size(), 4u * 8u);
  // The first two cells end at -13 and -5 and stay hidden. The third shows columns 0 to 3 and the
  // fourth 4 to 11, hence 12 * 8 more pixels. Row 20 keeps them clear of the 32 drawn above.
  left.Text(-20, 20, "\xDB\xDB\xDB\xDB", 9);  // cells at -20, -12, -4 and 4
  EXPECT_EQ(PixelsOf(left, 9).size(), 4u * 8u + 12u * 8u);
  // Coordinates far off the screen draw nothing (and do not overflow).
  Framebuffer far;
  // Adding a column within the glyph, or the 8 pixels to the next character, would exceed the int
  // range here.
  far.Text(std::numeric_limits<int>::max() - 3, 0, "ab", 9);
  far.Text(std::numeric_limits<int>::min(), 0, std::string(300, '\xDB'), 9);
  far.Text(0, std::numeric_limits<int>::max() - 2, "ab", 9);
  far.Text(0, std::numeric_limits<int>::min(), "ab", 9);
  EXPECT_EQ(PixelsOf(far, 9).size(), 0u);
}

int BitsSet(const std::array<uint8_t, 8>& g) {
  int n = 0;
  for (uint8_t row : g) n += __builtin_popcount(row);
  return n;
}

TEST(Font, FullBlockAndTheThreeReplacedGlyphs) {
  EXPECT_EQ(BitsSet(Glyph(219)), 64);
  EXPECT_EQ(BitsSet(Glyph(' ')), 0);
  for (int ch : {155, 157, 175}) EXPECT_GT(BitsSet(Glyph(static_cast<uint8_t>(ch))), 8) << ch;
  EXPECT_NE(Glyph(155), Glyph(157));
  // The right guillemet is the left one (174) mirrored.
  for (int row = 0; row < 8; ++row) {
    // Bit b of the right glyph moves to bit 7 - b, so 0x01 becomes 0x80, before the row is
    // compared with the left glyph.
    uint8_t left = Glyph(174)[row], mirrored = 0;
    for (int b = 0; b < 8; ++b)
      if (Glyph(175)[row] & (1 << b)) mirrored |= 0x80 >> b;
    EXPECT_EQ(mirrored, left) << row;
  }
}

}  // namespace
}  // namespace video
