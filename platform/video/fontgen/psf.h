// Reading Linux console fonts (PSF version 1 and 2), with their Unicode tables, for the
// build-time font generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontgen {

struct PsfFont {
  int width = 0, height = 0;
  int bytes_per_row = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // height * bytes_per_row bytes each
  // For each glyph, the code points it stands for (single code points only; sequences such
  // as a base letter plus a combining mark are skipped). Empty when the font has no table.
  std::vector<std::vector<char32_t>> unicode;
};

// Parses an uncompressed PSF1 or PSF2 font; nullopt with a reason on malformed data.
std::optional<PsfFont> ParsePsf(const std::vector<uint8_t>& data, std::string& error);

// The index of the first glyph standing for code point cp, or -1.
int GlyphForCodePoint(const PsfFont& font, char32_t cp);

}  // namespace fontgen
