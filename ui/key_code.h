// KeyCode: one byte per key. Letters a..z become A..Z, every other character stays itself, and
// an extended key (the keyboard gives 0 and a scan code) becomes its scan code + 128 (mod 256).
#pragma once

#include <cstdint>

#include "platform/input/key.h"

namespace ui {

using KeyCode = uint8_t;

namespace keycode {
inline constexpr KeyCode kNone = 0, kBackspace = 8, kTab = 9, kEnter = 13, kCtrlR = 18, kCtrlU = 21,
                         kEsc = 27;
inline constexpr KeyCode kShiftTab = 143, kF1 = 187, kF2 = 188, kF4 = 190, kF6 = 192, kHome = 199,
                         kUp = 200, kPgUp = 201, kLeft = 203, kRight = 205, kEnd = 207, kDown = 208,
                         kPgDn = 209, kDel = 211;
}  // namespace keycode

KeyCode ToKeyCode(input::Key key);

}  // namespace ui
