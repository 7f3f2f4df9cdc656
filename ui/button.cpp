/*
 * Builds buttons whose label fits their rectangle and matches key codes against them. MakeButton
 * and SetLabel both end in FitButton, which leaves the button up. AnswersTo reads the label as it
 * stands after cutting, so a capital lost in the cut no longer presses the button.
 */
#include "ui/button.h"

namespace ui {
namespace {

// An edge off the screen takes the replacement, not the nearest bound: an x2 of -5 becomes 639.
int16_t ClampOr(int16_t value, int16_t low, int16_t high, int16_t replacement) {
  return (value < low || value > high) ? replacement : value;
}

}  // namespace

void FitButton(Button& b) {
  b.x1 = ClampOr(b.x1, 0, 639, 0);
  b.x2 = ClampOr(b.x2, 0, 639, 639);
  b.y1 = ClampOr(b.y1, 0, 479, 0);
  b.y2 = ClampOr(b.y2, 0, 479, 479);
  if (b.label.size() > kMaxButtonLabel) b.label.resize(kMaxButtonLabel);
  const int width = b.x2 - b.x1;
  // With a width of 60 the label may take 50 pixels, so at most six letters stay.
  while (!b.label.empty() && 8 * static_cast<int>(b.label.size()) > width - 10) {
    b.label.pop_back();
  }
  const int text_width = 8 * static_cast<int>(b.label.size());
  int offset = 0;
  // DrawButton adds 8 to this offset. For a width of 99 and "Help" it is (99 - 32 - 8) / 2 - 4 =
  // 25, so the text starts 33 pixels in.
  if (text_width < width - 8) offset = (width - text_width - 8) / 2 - 4;
  b.text_offset = static_cast<int16_t>(offset < 0 ? 0 : offset);
  b.down = false;
}

Button MakeButton(int x1, int y1, int x2, int y2, std::string_view label, KeyCode extra1,
                  KeyCode extra2) {
  Button b;
  b.x1 = static_cast<int16_t>(x1);
  b.y1 = static_cast<int16_t>(y1);
  b.x2 = static_cast<int16_t>(x2);
  b.y2 = static_cast<int16_t>(y2);
  b.label = std::string(label);
  b.extra_keys = {extra1, extra2};
  FitButton(b);
  return b;
}

void SetLabel(Button& button, std::string_view label) {
  button.label = std::string(label);
  FitButton(button);
}

KeyCode HotLetter(std::string_view label) {
  for (char c : label) {
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c);
  }
  return keycode::kNone;
}

bool AnswersTo(const Button& button, KeyCode code) {
  if (code == keycode::kNone) return false;
  if (code == HotLetter(button.label)) return true;
  for (KeyCode k : button.extra_keys) {
    if (k != keycode::kNone && k == code) return true;
  }
  if (code == keycode::kEsc && button.label == "Cancel") return true;
  if (code == keycode::kF1 && button.label == "Help") return true;
  return false;
}

}  // namespace ui
