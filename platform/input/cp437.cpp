// The one table of the PC character set in the suite.
#include "platform/input/cp437.h"

#include <algorithm>
#include <array>

namespace input {
namespace {

// Code points of PC characters 128-255.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160-167
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176-183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200-207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208-215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216-223
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224-231
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232-239
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240-247
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248-255
};

// One row of the reverse table: a code point and the PC byte that stands for it.
struct PcCharacter {
  char32_t code_point;
  uint8_t byte;
};

// The upper half by code point, for the way back: every name the DOS layer compares and every
// typed character comes through it.
constexpr std::array<PcCharacter, 128> kByCodePoint = [] {
  std::array<PcCharacter, 128> table{};
  for (size_t i = 0; i < kUpperHalf.size(); ++i) {
    // The position in kUpperHalf is what gives the byte, and sorting destroys it, so it is stored
    // first: i = 1 pairs 0x00FC with byte 0x81.
    table[i] = {kUpperHalf[i], static_cast<uint8_t>(0x80 + i)};
  }
  // Cp437FromCodePoint searches by halving, which needs ascending code points. Byte 255 (0x00A0)
  // moves to the front.
  std::sort(table.begin(), table.end(),
            [](const PcCharacter& a, const PcCharacter& b) { return a.code_point < b.code_point; });
  return table;
}();

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp437ToCodePoint(uint8_t ch) {
  // The table starts at byte 0x80, so byte 0xE1 reads entry 97, which is 0x00DF.
  return ch < 0x80 ? ch : kUpperHalf[ch - 0x80];
}

std::optional<uint8_t> Cp437FromCodePoint(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  const auto it =
      std::lower_bound(kByCodePoint.begin(), kByCodePoint.end(), code_point,
                       [](const PcCharacter& c, char32_t cp) { return c.code_point < cp; });
  // The search stops at the first code point not below the wanted one, which may be a different
  // one or the table's end. 0x20AC lands on 0x2219, so it has no PC character.
  if (it == kByCodePoint.end() || it->code_point != code_point) return std::nullopt;
  return it->byte;
}

bool IsAscii(std::string_view text) {
  // Where char is signed, bytes from 128 up are negative and would pass the comparison without the
  // cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

std::string Cp437ToUtf8(std::string_view cp437) {
  // Names and lines are mostly ASCII, which both sets share: every path the DOS layer resolves
  // comes through here, component by component.
  if (IsAscii(cp437)) return std::string(cp437);
  std::string out;
  // Half as much again is only a first guess. A row of box drawing needs three bytes a character,
  // and the string then grows.
  out.reserve(cp437.size() + cp437.size() / 2);
  for (char c : cp437) AppendUtf8(out, Cp437ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

int Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII. Leads above F4
  // would go past 0x10FFFF, and 80 to BF only continue a sequence.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// pos moves only on success, so after a nullopt the caller must step on itself or stop, or it
// would meet the same byte again.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const uint8_t lead = static_cast<uint8_t>(text[pos]);
  const int length = Utf8SequenceLength(lead);
  // Checking the whole length here keeps every text[pos + i] below inside the text.
  if (length == 0 || pos + length > text.size()) return std::nullopt;
  if (length == 1) {
    ++pos;
    return lead;
  }
  // The mask strips the length marker from the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t cp = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const uint8_t b = static_cast<uint8_t>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, with the first two entries as fillers. E0 82 A9 decodes to 0xA9, below the
  // 0x800 that three bytes must reach, so it is refused as overlong.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return cp;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  // Every step uses at least one byte and adds one, so the result is never longer than the input.
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (auto cp = DecodeUtf8(utf8, pos)) {
      out += static_cast<char>(Cp437FromCodePoint(*cp).value_or('?'));
    } else {
      out += '?';
      ++pos;  // skip one malformed byte and resynchronise
    }
  }
  return out;
}

std::optional<std::string> StrictUtf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    auto cp = DecodeUtf8(utf8, pos);
    if (!cp) return std::nullopt;
    // Only bad encoding fails the call; a '?' in the result may be a typed one or a character the
    // set lacks.
    out += static_cast<char>(Cp437FromCodePoint(*cp).value_or('?'));
  }
  return out;
}

std::optional<std::string> ExactUtf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = DecodeUtf8(utf8, pos);
    if (!cp) return std::nullopt;
    const std::optional<uint8_t> pc = Cp437FromCodePoint(*cp);
    // Nothing is substituted, so a '?' in the result was a '?' in the input.
    if (!pc) return std::nullopt;
    out += static_cast<char>(*pc);
  }
  return out;
}

}  // namespace input
