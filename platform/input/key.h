// A key press as the PC BIOS reports it: a character byte and a set-1 scan code.
// Extended keys (arrows, function keys, Shift-Tab, ...) have ch == 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace input {

struct Key {
  uint8_t ch = 0;    // IBM PC character, or 0 for an extended key
  uint8_t scan = 0;  // set-1 scan code (or the INT 16h code for modified keys)
  bool extended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr uint8_t kEsc = 1, kBackspace = 14, kTab = 15, kEnter = 28, kSpace = 57;
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                         kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                         kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116;
}  // namespace scan

// Script key names: a single printable character, or Enter Esc Tab Shift-Tab Backspace Space
// Up Down Left Right Home End PgUp PgDn Ins Del F1..F10 Ctrl-Left Ctrl-Right Ctrl-A..Ctrl-Z.
std::optional<Key> KeyFromName(std::string_view name);
// The key a typed character gives (character and its US-layout scan code).
Key KeyFromChar(uint8_t ch);

}  // namespace input
