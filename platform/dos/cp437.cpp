// The DOS layer's view of the PC character set: the one table lives in platform/input; this
// adds the reverse mappings that only host names and environment values need (the low graphic
// symbols and a few look-alikes), so that such names survive a round trip.
#include "platform/dos/cp437.h"

#include <array>

#include "platform/input/cp437.h"

namespace dos {
namespace {

// The symbols the PC shows for bytes 0x01-0x1F (index 0 unused).
constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  return input::Cp437ToCodePoint(byte);
}

std::optional<uint8_t> UnicodeToCp437(char32_t c) {
  if (std::optional<uint8_t> b = input::Cp437FromCodePoint(c)) return b;
  for (size_t i = 1; i < kLowGlyphs.size(); ++i) {
    if (kLowGlyphs[i] == c) return static_cast<uint8_t>(i);
  }
  switch (c) {
    case 0x2302:
      return 0x7F;  // house
    case 0x03B2:
      return 0xE1;  // beta shares the sharp s
    case 0x03BC:
      return 0xE6;  // micro
    case 0x2126:
      return 0xEA;  // ohm
    case 0x2205:
    case 0x2300:
      return 0xED;  // empty set / diameter
    default:
      return std::nullopt;
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  return input::Cp437ToUtf8(cp437);
}

std::string Cp437ToUtf8Glyphs(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    const auto byte = static_cast<uint8_t>(ch);
    char32_t shown = input::Cp437ToCodePoint(byte);
    if (byte == 0) {
      shown = 0x20;  // NUL shows as a blank, as on the PC screen
    } else if (byte == 0x7F) {
      shown = 0x2302;  // house
    } else if (byte < 0x20 && byte != '\t' && byte != '\n') {
      shown = kLowGlyphs[byte];
    }
    input::AppendUtf8(out, shown);
  }
  return out;
}

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  // Every name a directory listing shows comes through here, and nearly all are ASCII.
  if (input::IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = input::DecodeUtf8(utf8, pos);
    if (!c) ++pos;  // a malformed byte stands for one replacement
    const std::optional<uint8_t> b = c ? UnicodeToCp437(*c) : std::nullopt;
    out += b ? static_cast<char>(*b) : replacement;
  }
  return out;
}

}  // namespace dos
