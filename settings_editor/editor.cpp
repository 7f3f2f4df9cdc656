/*
 * Copies the working copy's values into the toolkit, so that later drawing and beeps use them, and
 * reduces the toolkit's waiting to one Input per key or click.
 */
#include "settings_editor/editor.h"

#include "ui/input.h"

namespace qdini {

void ShowLive(Editor& e) {
  const WorkingCopy& c = e.copy;
  ui::Colours& live = e.tk.colours;
  // The mask keeps the low four bits, so a value past 15 still names one of 16 colours: 17 becomes
  // 1.
  const auto u8 = [](int v) { return static_cast<uint8_t>(v & 15); };
  live.BasicBackGround = u8(c.colours[0]);
  live.ButtonColor = u8(c.colours[1]);
  live.ButtonTextColor = u8(c.colours[2]);
  live.BrightBorderEdge = u8(c.colours[3]);
  live.DarkBorderEdge = u8(c.colours[4]);
  live.TextColor = u8(c.colours[5]);
  live.UnderLines = u8(c.colours[6]);
  live.DimmedText = u8(c.colours[7]);
  live.MessageColor = u8(c.colours[8]);
  e.tk.style.BeepFrequency = c.beep_frequency;
  e.tk.style.BeepLength = c.beep_length;
  e.tk.style.ButtonBounceDelay = c.bounce_delay;
  e.tk.style.SetInsertModeTo = c.insert_mode;
  e.tk.insert_mode = c.insert_mode;
}

Input WaitInput(ui::Toolkit& tk) {
  for (;;) {
    ui::WaitForInput(tk);
    // Tested before keys and clicks, so a request to end wins over other input.
    if (ui::QuitRequested(tk)) return {.quit = true};
    if (ui::KeyWaiting(tk)) return {.key = true, .code = ui::ReadKeyCode(tk)};
    if (tk.mouse.press_count > 0) return {};
  }
}

}  // namespace qdini
