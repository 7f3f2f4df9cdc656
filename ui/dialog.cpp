/*
 * Saves the screen under a box, holds the pointer inside it and waits for an answer. The
 * constructor must run before the box is drawn, since it copies the pixels on screen at that
 * moment; the destructor releases the pointer first and then writes them back. WaitForButton also
 * works without a Dialog, on the toolkit's shared input state.
 */
#include "ui/dialog.h"

#include <algorithm>

#include "ui/input.h"
#include "ui/key_code.h"

namespace ui {
namespace {

constexpr int kShadow = 6;  // the drop shadow reaches this far right and down

}  // namespace

Dialog::Dialog(Toolkit& tk, Rect box, Under under)
    : tk_(tk),
      area_{box.x1, box.y1, static_cast<int16_t>(box.x2 + kShadow),
            static_cast<int16_t>(box.y2 + kShadow)},
      restore_(under == Under::kRestore) {
  if (!restore_) return;
  const video::Framebuffer& fb = tk_.device.screen();
  // Tens of thousands of pixels: one allocation, not one per doubling.
  const int width = std::max(0, area_.x2 - area_.x1 + 1);
  const int height = std::max(0, area_.y2 - area_.y1 + 1);
  under_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The destructor walks area_ in this same row order with a single running index, so the two
  // loops must stay alike.
  for (int y = area_.y1; y <= area_.y2; ++y) {
    for (int x = area_.x1; x <= area_.x2; ++x) under_.push_back(fb.Pixel(x, y));
  }
}

Dialog::~Dialog() {
  if (confined_) ConfineMouse(tk_, kWholeScreen, release_.x, release_.y, false);
  if (!restore_) return;
  PointerHidden hidden(tk_);
  video::Framebuffer& fb = tk_.device.screen();
  std::size_t i = 0;
  for (int y = area_.y1; y <= area_.y2; ++y) {
    for (int x = area_.x1; x <= area_.x2; ++x) fb.PutPixel(x, y, under_[i++]);
  }
}

void Dialog::Confine(Point at) {
  const Rect box{area_.x1, area_.y1, static_cast<int16_t>(area_.x2 - kShadow),
                 static_cast<int16_t>(area_.y2 - kShadow)};
  ConfineMouse(tk_, DialogConfinement(box), at.x, at.y, false);
  confined_ = true;
  // Replaces the point of an earlier ReleaseAt, so ReleaseAt has to be called after Confine.
  release_ = at;
}

Button* WaitForButton(Toolkit& tk, std::span<Button* const> buttons, Button* on_esc_or_enter) {
  for (;;) {
    // A button chosen by key comes back with clicked still false; the return value is what names
    // the answer.
    for (Button* b : buttons) b->clicked = false;
    tk.selection = false;
    WaitForInput(tk);
    if (QuitRequested(tk)) return nullptr;
    if (KeyWaiting(tk)) {
      const KeyCode code = ReadKeyCode(tk);
      Button* chosen = nullptr;
      if (on_esc_or_enter != nullptr && (code == keycode::kEsc || code == keycode::kEnter)) {
        chosen = on_esc_or_enter;
      } else {
        for (Button* b : buttons) {
          // The search runs on after a match: when two buttons share a key, the later one in the
          // span wins.
          if (AnswersTo(*b, code)) chosen = b;
        }
      }
      if (chosen == nullptr) continue;
      PressButton(tk, *chosen);
      return chosen;
    }
    for (Button* b : buttons) {
      if (ClickButton(tk, *b)) return b;
    }
  }
}

void Dialog::WaitForAnyInput() {
  WaitForInput(tk_);
  if (KeyWaiting(tk_)) ReadKeyCode(tk_);
}

}  // namespace ui
