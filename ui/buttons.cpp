#include "ui/buttons.h"

#include "ui/input.h"

namespace ui {

void DrawButton(Toolkit& tk, const Button& b) {
  PointerHidden hidden(tk);
  video::Framebuffer& fb = tk.device.screen();
  const uint8_t lit = b.down ? colour::kBlack : colour::kWhite;
  const uint8_t shade = b.down ? colour::kWhite : colour::kBlack;
  fb.Bar(b.x1, b.y1, b.x2, b.y2, tk.colours.ButtonColor);
  fb.Rectangle(b.x1, b.y1, b.x2, b.y2, colour::kBlack);
  fb.Line(b.x1 + 1, b.y1 + 1, b.x2 - 2, b.y1 + 1, lit);
  fb.Line(b.x1 + 1, b.y1 + 1, b.x1 + 1, b.y2 - 2, lit);
  fb.Line(b.x2 - 1, b.y1 + 2, b.x2 - 1, b.y2 - 2, shade);
  fb.Line(b.x1 + 2, b.y2 - 1, b.x2 - 1, b.y2 - 1, shade);
  // The label twice, one pixel apart: light text with a shadow to its right when up,
  // the colours exchanged when down.
  const int y = b.y1 + (b.y2 - b.y1) / 2 - 4;
  const int x = b.x1 + b.text_offset;
  fb.Text(x + 9, y, b.label, b.down ? tk.colours.ButtonTextColor : colour::kBlack);
  fb.Text(x + 8, y, b.label, b.down ? colour::kBlack : tk.colours.ButtonTextColor);
}

void PressButton(Toolkit& tk, Button& button) {
  button.down = true;
  DrawButton(tk, button);
  tk.device.Present();  // the pressed state is seen at once, not after the delay
  tk.device.Delay(tk.style.ButtonBounceDelay);
  button.down = false;
  DrawButton(tk, button);
}

bool TestButton(Toolkit& tk, Button& button) {
  if (!ClickInside(tk.mouse, button.rect())) return false;
  button.clicked = true;
  tk.selection = true;
  return true;
}

bool ClickButton(Toolkit& tk, Button& button) {
  if (!TestButton(tk, button)) return false;
  PressButton(tk, button);
  return true;
}

void Beep(Toolkit& tk) {
  tk.device.Beep(tk.style.BeepFrequency, tk.style.BeepLength);
}

Answer AskYesNoCancel(Toolkit& tk) {
  auto& q = tk.layout.dialogs.question;
  while (true) {
    while (KeyWaiting(tk)) ReadKeyCode(tk);
    QueryMouse(tk);
    q.yes.clicked = q.no.clicked = q.cancel.clicked = false;
    WaitForInput(tk);
    if (QuitRequested(tk)) return Answer::kCancel;
    // A key is looked at first; a press that came with a key that is no answer still counts.
    if (KeyWaiting(tk)) {
      const KeyCode code = ReadKeyCode(tk);
      if (code == 'Y') {
        PressButton(tk, q.yes);
        return Answer::kYes;
      }
      if (code == 'N') {
        PressButton(tk, q.no);
        return Answer::kNo;
      }
      if (code == 'C' || code == keycode::kEsc) {
        PressButton(tk, q.cancel);
        return Answer::kCancel;
      }
    }
    if (ClickButton(tk, q.yes)) return Answer::kYes;
    if (ClickButton(tk, q.no)) return Answer::kNo;
    if (ClickButton(tk, q.cancel)) return Answer::kCancel;
  }
}

}  // namespace ui
