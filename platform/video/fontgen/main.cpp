// Build-time generator of the 8 x 8 IBM PC font: takes the 256 glyphs of a code page 865
// console font (whose glyphs are code page 437's except at 155, 157 and 175) and replaces
// those three with the cent sign, the yen sign and the right guillemet of a Unicode console
// font, found through its Unicode table. Writes a C++ source file defining the glyph table.
//   fontgen CP865_FONT.psf[.gz] UNICODE_FONT.psf[.gz] OUTPUT.cpp
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video/fontgen/psf.h"

namespace {

bool ReadGzipFile(const char* path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path, "rb");  // also reads files that are not compressed
  if (!f) return false;
  uint8_t buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

std::optional<fontgen::PsfFont> Load(const char* path) {
  std::vector<uint8_t> data;
  if (!ReadGzipFile(path, data)) {
    std::fprintf(stderr, "fontgen: cannot read %s\n", path);
    return std::nullopt;
  }
  std::string error;
  auto font = fontgen::ParsePsf(data, error);
  if (!font) {
    std::fprintf(stderr, "fontgen: %s: %s\n", path, error.c_str());
    return std::nullopt;
  }
  if (font->width != 8 || font->height != 8) {
    std::fprintf(stderr, "fontgen: %s is %dx%d, not 8x8\n", path, font->width, font->height);
    return std::nullopt;
  }
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen CP865_FONT UNICODE_FONT OUTPUT.cpp\n");
    return 2;
  }
  auto base = Load(argv[1]);
  auto uni = Load(argv[2]);
  if (!base || !uni) return 1;
  if (base->glyphs.size() < 256) {
    std::fprintf(stderr, "fontgen: %s has fewer than 256 glyphs\n", argv[1]);
    return 1;
  }
  std::vector<std::vector<uint8_t>> glyphs(base->glyphs.begin(), base->glyphs.begin() + 256);
  const struct {
    int code;
    char32_t cp;
  } replacements[] = {{155, U'\u00A2'}, {157, U'\u00A5'}, {175, U'\u00BB'}};
  for (const auto& r : replacements) {
    int g = fontgen::GlyphForCodePoint(*uni, r.cp);
    if (g < 0) {
      std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X\n", argv[2],
                   static_cast<unsigned>(r.cp));
      return 1;
    }
    glyphs[r.code] = uni->glyphs[g];
  }

  std::string out =
      "// Generated at build time by platform/video/fontgen from the console fonts.\n"
      "#include <array>\n#include <cstdint>\n\nnamespace video {\n\n"
      "extern const std::array<std::array<uint8_t, 8>, 256> kFontGlyphs;\n"
      "const std::array<std::array<uint8_t, 8>, 256> kFontGlyphs = {{\n";
  char line[96];
  for (int i = 0; i < 256; ++i) {
    const auto& g = glyphs[i];
    std::snprintf(
        line, sizeof line,
        "    {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},  // %d\n", g[0],
        g[1], g[2], g[3], g[4], g[5], g[6], g[7], i);
    out += line;
  }
  out += "}};\n\n}  // namespace video\n";

  std::ofstream f(argv[3], std::ios::binary | std::ios::trunc);
  f << out;
  if (!f.flush()) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
