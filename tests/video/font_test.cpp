// The console-font reader of the font generator, on hand-made fonts, and the generated
// table checked against the installed console fonts it was built from.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "platform/video/fontgen/psf.h"
#include "platform/video/framebuffer.h"

namespace {

using fontgen::ParsePsf;
using fontgen::PsfFont;

void Le32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A PSF2 font of `count` 8x8 glyphs, glyph i filled with byte i; with the given table bytes.
std::vector<uint8_t> Psf2(uint32_t count, const std::vector<uint8_t>& table) {
  std::vector<uint8_t> d;
  Le32(d, 0x864AB572);
  Le32(d, 0);
  Le32(d, 32);
  Le32(d, table.empty() ? 0 : 1);
  Le32(d, count);
  Le32(d, 8);
  Le32(d, 8);
  Le32(d, 8);
  for (uint32_t g = 0; g < count; ++g) d.insert(d.end(), 8, static_cast<uint8_t>(g));
  d.insert(d.end(), table.begin(), table.end());
  return d;
}

TEST(Psf, Psf2UnicodeTableWithSequencesAndMultiByteCharacters) {
  // glyph 0: 'a' and U+00A2 (C2 A2); glyph 1: U+20AC (E2 82 AC), then a sequence
  // 'e' + U+0301 that must not count as 'e'; glyph 2: 'e'.
  std::vector<uint8_t> table = {'a',  0xC2, 0xA2, 0xFF, 0xE2, 0x82, 0xAC,
                                0xFE, 'e',  0xCC, 0x81, 0xFF, 'e',  0xFF};
  std::string error;
  auto font = ParsePsf(Psf2(3, table), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->glyphs.size(), 3u);
  EXPECT_EQ(font->glyphs[2], std::vector<uint8_t>(8, 2));
  EXPECT_EQ(GlyphForCodePoint(*font, U'\u00A2'), 0);
  EXPECT_EQ(GlyphForCodePoint(*font, U'\u20AC'), 1);
  EXPECT_EQ(GlyphForCodePoint(*font, U'e'), 2);
  EXPECT_EQ(GlyphForCodePoint(*font, U'z'), -1);
}

TEST(Psf, Psf1With512GlyphsAndTable) {
  std::vector<uint8_t> d = {0x36, 0x04, 0x03, 8};
  for (int g = 0; g < 512; ++g) d.insert(d.end(), 8, static_cast<uint8_t>(g));
  for (int g = 0; g < 512; ++g) {
    if (g == 300) d.insert(d.end(), {0xBB, 0x00});                          // U+00BB
    if (g == 301) d.insert(d.end(), {0xFE, 0xFF, 0xBB, 0x00, 0x01, 0x03});  // sequence only
    d.insert(d.end(), {0xFF, 0xFF});
  }
  std::string error;
  auto font = ParsePsf(d, error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->glyphs.size(), 512u);
  EXPECT_EQ(GlyphForCodePoint(*font, U'\u00BB'), 300);
}

TEST(Psf, DamagedFontsAreRefused) {
  std::string error;
  std::vector<uint8_t> cut = Psf2(4, {});
  cut.pop_back();
  EXPECT_FALSE(ParsePsf(cut, error));
  EXPECT_FALSE(ParsePsf(Psf2(1, {'a'}), error));                  // table without its end
  EXPECT_FALSE(ParsePsf(Psf2(1, {0xC2, 0xFF}), error));           // broken UTF-8
  EXPECT_FALSE(ParsePsf({0x36, 0x04, 0x00, 8, 1, 2, 3}, error));  // PSF1 glyphs cut short
  EXPECT_FALSE(ParsePsf({'B', 'M', 0, 0}, error));
  std::vector<uint8_t> huge = Psf2(1, {});
  for (int i = 24; i < 28; ++i) huge[i] = i == 27 ? 0x7F : 0xFF;  // height 2^31 - 1
  EXPECT_FALSE(ParsePsf(huge, error));
}

std::vector<uint8_t> ReadGz(const char* path) {
  std::vector<uint8_t> out;
  gzFile f = gzopen(path, "rb");
  if (!f) return out;
  uint8_t buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  gzclose(f);
  return out;
}

TEST(GeneratedFont, IsTheConsoleFontWithThreeUnicodeGlyphs) {
  std::string error;
  auto base = ParsePsf(ReadGz(QUILLDEX_FONT_CP865), error);
  auto uni = ParsePsf(ReadGz(QUILLDEX_FONT_UNICODE), error);
  ASSERT_TRUE(base && uni) << error;
  for (int ch = 0; ch < 256; ++ch) {
    int source = ch;
    const PsfFont* font = &*base;
    if (ch == 155 || ch == 157 || ch == 175) {
      font = &*uni;
      source = GlyphForCodePoint(*uni, ch == 155 ? U'\u00A2' : ch == 157 ? U'\u00A5' : U'\u00BB');
      ASSERT_GE(source, 0);
    }
    const auto& g = video::Glyph(static_cast<uint8_t>(ch));
    EXPECT_EQ(std::vector<uint8_t>(g.begin(), g.end()), font->glyphs[source]) << ch;
  }
}

}  // namespace
