/*
 * Turns a key event into one byte, testing for extended keys before characters.
 */
#include "ui/key_code.h"

namespace ui {

KeyCode ToKeyCode(input::Key key) {
  if (key.extended()) return static_cast<KeyCode>((key.scan + 128) & 0xFF);
  if (key.ch >= 'a' && key.ch <= 'z') return static_cast<KeyCode>(key.ch - 'a' + 'A');
  return key.ch;
}

}  // namespace ui
