// A box that holds the program until it is answered: the error reports, the open-failure and
// corruption questions, the free space report, the program box and every dialog to come.
//
//   ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kRestore);
//   ... draw the box and its texts ...
//   dialog.Confine({box.rect.x1 + 100, box.rect.y1 + 100});
//   const ui::Answer answer = dialog.AskYesNoCancel();
//
// While it is confined the pointer stays inside the box (grown by one pixel at the top and
// left, as clicks are tested one pixel up and left of where they land). Closing (the
// destructor, on every way out, an unwinding program end included) gives the pointer the whole
// screen again at its release position and, for Under::kRestore, puts back the pixels the box
// and its drop shadow covered, unless KeepScreen was called.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/buttons.h"
#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace ui {

// The rectangle a dialog confines the pointer to: its box grown by one pixel at the top and left.
inline Rect DialogConfinement(Rect box) {
  return Rect{static_cast<int16_t>(box.x1 - 1), static_cast<int16_t>(box.y1 - 1), box.x2, box.y2};
}

// Waits for one of the buttons: a key it answers to (its hot letter, its extra keys, Esc for
// "Cancel"; the button is shown pressed) or a click on it. With `on_esc_or_enter`, Esc and Enter
// choose that button instead. Other keys and clicks are passed over. nullptr when the program
// is asked to end (a quit request).
Button* WaitForButton(Toolkit& tk, std::span<Button* const> buttons,
                      Button* on_esc_or_enter = nullptr);

class Dialog {
 public:
  // What becomes of the screen under the box when it closes: left as the dialog drew it (the
  // caller redraws), or put back as it was.
  enum class Under { kKeep, kRestore };
  struct Point {
    int x = 0, y = 0;
  };

  Dialog(Toolkit& tk, Rect box, Under under);
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Keeps the pointer inside the box, placed at `at`. It goes back to `at` when the dialog
  // closes, unless ReleaseAt says otherwise.
  void Confine(Point at);
  void ReleaseAt(Point at) { release_ = at; }
  // The screen stays as the dialog left it, whatever Under said.
  void KeepScreen() { restore_ = false; }

  // Waits until a key is waiting or a button was pressed; a waiting key is read away.
  void WaitForAnyInput();
  // The question box's Yes, No and Cancel (Y, N, C or Esc).
  Answer AskYesNoCancel() { return ui::AskYesNoCancel(tk_); }
  // WaitForButton (below) in this dialog.
  Button* WaitForButton(std::span<Button* const> buttons, Button* on_esc_or_enter = nullptr) {
    return ui::WaitForButton(tk_, buttons, on_esc_or_enter);
  }

 private:
  Toolkit& tk_;
  Rect area_;  // the box with its drop shadow
  bool restore_;
  std::vector<uint8_t> under_;  // the pixels of area_, when they are to be put back
  bool confined_ = false;
  Point release_;
};

}  // namespace ui
