// PSF1: 4-byte header (36 04, mode, charsize), 256 or 512 glyphs of charsize bytes (8 pixels
// wide), then, when mode has a Unicode table, per glyph a list of 16-bit little-endian code
// points ended by FFFF, with FFFE introducing sequences.
// PSF2: 32-byte little-endian header (magic 72 B5 4A 86, version, headersize, flags, length,
// charsize, height, width), the glyphs at headersize, then, when flags bit 0 is set, per glyph
// UTF-8 code points ended by byte FF, with byte FE introducing sequences.
#include "platform/video/fontgen/psf.h"

namespace fontgen {
namespace {

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}

bool ReadGlyphs(const std::vector<uint8_t>& data, size_t at, size_t count, PsfFont& font,
                std::string& error) {
  size_t size = static_cast<size_t>(font.height) * font.bytes_per_row;
  if (size == 0 || at + count * size > data.size()) {
    error = "glyph data cut short";
    return false;
  }
  font.glyphs.resize(count);
  for (size_t i = 0; i < count; ++i) {
    auto first = data.begin() + static_cast<std::ptrdiff_t>(at + i * size);
    font.glyphs[i].assign(first, first + static_cast<std::ptrdiff_t>(size));
  }
  return true;
}

// One UTF-8 code point at data[pos]; advances pos. Returns false on a malformed sequence.
bool DecodeUtf8(const std::vector<uint8_t>& data, size_t& pos, char32_t& cp) {
  uint8_t lead = data[pos];
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0 || pos + static_cast<size_t>(extra) >= data.size()) return false;
  cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    uint8_t b = data[pos + i];
    if ((b & 0xC0) != 0x80) return false;
    cp = cp << 6 | (b & 0x3F);
  }
  pos += static_cast<size_t>(extra) + 1;
  return true;
}

bool ReadPsf1Table(const std::vector<uint8_t>& data, size_t at, PsfFont& font, std::string& error) {
  font.unicode.resize(font.glyphs.size());
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > data.size()) {
        error = "Unicode table cut short";
        return false;
      }
      char32_t v = data[at] | data[at + 1] << 8;
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) {
        in_sequence = true;
        continue;
      }
      if (!in_sequence) font.unicode[g].push_back(v);
    }
  }
  return true;
}

bool ReadPsf2Table(const std::vector<uint8_t>& data, size_t at, PsfFont& font, std::string& error) {
  font.unicode.resize(font.glyphs.size());
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at >= data.size()) {
        error = "Unicode table cut short";
        return false;
      }
      if (data[at] == 0xFF) {
        ++at;
        break;
      }
      if (data[at] == 0xFE) {
        ++at;
        in_sequence = true;
        continue;
      }
      char32_t cp = 0;
      if (!DecodeUtf8(data, at, cp)) {
        error = "malformed UTF-8 in the Unicode table";
        return false;
      }
      if (!in_sequence) font.unicode[g].push_back(cp);
    }
  }
  return true;
}

}  // namespace

std::optional<PsfFont> ParsePsf(const std::vector<uint8_t>& data, std::string& error) {
  PsfFont font;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    uint8_t mode = data[2];
    font.width = 8;
    font.height = data[3];
    font.bytes_per_row = 1;
    size_t count = (mode & 0x01) ? 512 : 256;
    if (!ReadGlyphs(data, 4, count, font, error)) return std::nullopt;
    if ((mode & 0x06) && !ReadPsf1Table(data, 4 + count * font.height, font, error))
      return std::nullopt;
    return font;
  }
  if (data.size() >= 32 && Le32(data, 0) == 0x864AB572) {
    uint32_t header_size = Le32(data, 8), flags = Le32(data, 12), length = Le32(data, 16),
             charsize = Le32(data, 20);
    font.height = static_cast<int>(Le32(data, 24));
    font.width = static_cast<int>(Le32(data, 28));
    font.bytes_per_row = (font.width + 7) / 8;
    if (font.width <= 0 || font.height <= 0 || font.width > 64 || font.height > 64 || length == 0 ||
        length > 65536 || charsize != static_cast<uint32_t>(font.height * font.bytes_per_row)) {
      error = "inconsistent PSF2 header";
      return std::nullopt;
    }
    if (!ReadGlyphs(data, header_size, length, font, error)) return std::nullopt;
    if ((flags & 1) && !ReadPsf2Table(data, header_size + size_t{length} * charsize, font, error))
      return std::nullopt;
    return font;
  }
  error = "not a PSF1 or PSF2 font";
  return std::nullopt;
}

int GlyphForCodePoint(const PsfFont& font, char32_t cp) {
  for (size_t g = 0; g < font.unicode.size(); ++g)
    for (char32_t c : font.unicode[g])
      if (c == cp) return static_cast<int>(g);
  return -1;
}

}  // namespace fontgen
