// Push buttons: a rectangle and a short label whose first capital letter is the key that
// presses it ("seLect" is pressed by L). Fitting cuts a label that is too wide and centres it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/geometry.h"
#include "ui/key_code.h"

namespace ui {

inline constexpr std::size_t kMaxButtonLabel = 16;

struct Button {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool clicked = false;  // a click hit the button; the owner reads and clears it
  bool down = false;     // drawn pressed
  int16_t text_offset = 0;
  std::string label;  // IBM PC characters, at most 16
  // Keys the button answers to besides its hot letter (Del, Esc, the cursor keys, F4 ...);
  // 0 = none. "Cancel" (Esc) and "Help" (F1) need no entry here.
  std::array<KeyCode, 2> extra_keys{};

  Rect rect() const { return {x1, y1, x2, y2}; }
};

// Clamps the rectangle to the screen, cuts the label until it fits and computes the offset at
// which it is centred.
void FitButton(Button& button);
// A fitted button.
Button MakeButton(int x1, int y1, int x2, int y2, std::string_view label, KeyCode extra1 = 0,
                  KeyCode extra2 = 0);
// Changes the label at run time (and fits the button again).
void SetLabel(Button& button, std::string_view label);

// The first upper-case letter A..Z of the label, or 0 when it has none.
KeyCode HotLetter(std::string_view label);
// Whether a key code presses the button: its hot letter, one of its extra keys, Esc for a
// "Cancel" button and F1 for a "Help" button.
bool AnswersTo(const Button& button, KeyCode code);

}  // namespace ui
