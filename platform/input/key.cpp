// Key names of the script and the BIOS (character, scan code) pair of each key.
#include "platform/input/key.h"

#include <array>
#include <cctype>

namespace input {
namespace {

// US-layout set-1 scan codes of the printable ASCII characters 32-126 (shifted characters
// share their key's code).
constexpr std::array<uint8_t, 95> kPrintableScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  //  !"#$%&'()*+,-./
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10,                          // 0-9
    39, 39, 51, 13, 52, 53, 3,                                       // :;<=>?@
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // N-Z
    26, 43, 27, 7,  12, 41,                                          // [\]^_`
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // n-z
    26, 43, 27, 41,                                                  // {|}~
};
// One code for each character from 32 to 126, so ch - 32 is a valid index only in that range. 'A'
// (65) reads entry 33, scan code 30.
static_assert(kPrintableScan.size() == 126 - 32 + 1);

// A key's script name with the pair it yields. Character 0 marks a key that types nothing and is
// known by its scan code alone.
struct NamedKey {
  std::string_view name;
  Key key;
};

// Tab and Shift-Tab share a scan code and differ only in the character, 9 or 0. KeyFromName looks
// here after single characters and before the Ctrl-letter rule, so a one-character name in this
// table would never be reached.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {13, scan::kEnter}},
    {"Esc", {27, scan::kEsc}},
    {"Tab", {9, scan::kTab}},
    {"Shift-Tab", {0, scan::kTab}},
    {"Backspace", {8, scan::kBackspace}},
    {"Space", {32, scan::kSpace}},
    {"Up", {0, scan::kUp}},
    {"Down", {0, scan::kDown}},
    {"Left", {0, scan::kLeft}},
    {"Right", {0, scan::kRight}},
    {"Home", {0, scan::kHome}},
    {"End", {0, scan::kEnd}},
    {"PgUp", {0, scan::kPgUp}},
    {"PgDn", {0, scan::kPgDn}},
    {"Ins", {0, scan::kIns}},
    {"Del", {0, scan::kDel}},
    {"F1", {0, scan::kF1}},
    {"F2", {0, scan::kF2}},
    {"F3", {0, scan::kF3}},
    {"F4", {0, scan::kF4}},
    {"F5", {0, scan::kF5}},
    {"F6", {0, scan::kF6}},
    {"F7", {0, scan::kF7}},
    {"F8", {0, scan::kF8}},
    {"F9", {0, scan::kF9}},
    {"F10", {0, scan::kF10}},
    {"Ctrl-Left", {0, scan::kCtrlLeft}},
    {"Ctrl-Right", {0, scan::kCtrlRight}},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal length is required, so "Ctrl-L" does not match the start of "Ctrl-Left".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a signed char from 128 up would be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

Key KeyFromChar(uint8_t ch) {
  switch (ch) {
    case 8:
      return {8, scan::kBackspace};
    case 9:
      return {9, scan::kTab};
    case 13:
      return {13, scan::kEnter};
    case 27:
      return {27, scan::kEsc};
    default:
      break;
  }
  // Character 3 is Ctrl-C: 'A' + 3 - 1 is 'C', whose entry gives scan code 46.
  if (ch >= 1 && ch <= 26) return {ch, kPrintableScan['A' + ch - 1 - 32]};  // Ctrl-letter
  if (ch >= 32 && ch <= 126) return {ch, kPrintableScan[ch - 32]};
  // Characters typed through the numeric keypad (Alt + digits) come with scan code 0.
  return {ch, 0};
}

std::optional<Key> KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const uint8_t ch = static_cast<uint8_t>(name[0]);
    // A single byte names itself, including those from 128 up, which get scan code 0. Control
    // codes and 127 are refused, since a key like Enter has to be given by name.
    if (ch >= 32 && ch != 127) return KeyFromChar(ch);
    return std::nullopt;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (SameIgnoringCase(name, named.name)) return named.key;
  }
  // The length test also makes name[5] valid. Keys such as Ctrl-Left have longer names and were
  // found in the table.
  if (name.size() == 6 && SameIgnoringCase(name.substr(0, 5), "Ctrl-") &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    // The letter's own scan code, also for Ctrl-H, Ctrl-I and Ctrl-M (not Backspace, Tab, Enter).
    const int letter = std::toupper(static_cast<unsigned char>(name[5]));
    // "Ctrl-h" gives character 8 with scan code 35, the H key, while KeyFromChar(8) gives
    // Backspace. A program that looks at scan codes can tell the two apart.
    return Key{static_cast<uint8_t>(letter - 'A' + 1), kPrintableScan[letter - 32]};
  }
  return std::nullopt;
}

}  // namespace input
