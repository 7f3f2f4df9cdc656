#include "ui/input.h"

namespace ui {

void ShowPointer(Toolkit& tk) {
  tk.device.ShowPointer();
}
void HidePointer(Toolkit& tk) {
  tk.device.HidePointer();
}

void QueryMouse(Toolkit& tk) {
  const video::PressReport report = tk.device.QueryPresses(tk.mouse.button);
  MouseState& m = tk.mouse;
  m.button_status = static_cast<int16_t>(report.status);
  m.press_count = static_cast<int16_t>(report.count);
  m.press_x = static_cast<int16_t>(report.x);
  m.press_y = static_cast<int16_t>(report.y);
  if (report.count > 0) m.press_pending = true;
}

bool TakeMousePress(Toolkit& tk) {
  const bool pending = tk.mouse.press_pending;
  tk.mouse.press_pending = false;
  return pending;
}

int MouseX(Toolkit& tk) {
  int x = 0, y = 0, buttons = 0;
  tk.device.GetPointer(x, y, buttons);
  return x;
}

int MouseY(Toolkit& tk) {
  int x = 0, y = 0, buttons = 0;
  tk.device.GetPointer(x, y, buttons);
  return y;
}

bool KeyWaiting(Toolkit& tk) {
  return tk.device.KeyWaiting();
}

KeyCode ReadKeyCode(Toolkit& tk) {
  return ToKeyCode(tk.device.ReadKey());
}

bool QuitRequested(Toolkit& tk) {
  return tk.device.QuitRequested();
}

void WaitForInput(Toolkit& tk) {
  ShowPointer(tk);
  while (true) {
    if (QuitRequested(tk)) {
      // No press for a caller that does not look at the request; and the device counts the
      // wait, so a loop that never heeds the request cannot go round for ever.
      tk.mouse.press_count = 0;
      tk.device.WaitForEvent();
      break;
    }
    // The keyboard is looked at first: it takes in the host's pending events, so a press that
    // came with them is seen by the query that follows.
    const bool key = KeyWaiting(tk);
    QueryMouse(tk);
    if (key || tk.mouse.press_count > 0) break;
    tk.device.WaitForEvent();
  }
  HidePointer(tk);
}

bool InputWaiting(Toolkit& tk) {
  tk.device.LongOperationCheck();
  const bool key = KeyWaiting(tk);
  QueryMouse(tk);
  return key || tk.mouse.press_count > 0 || QuitRequested(tk);
}

void FlushInput(Toolkit& tk) {
  while (KeyWaiting(tk)) tk.device.ReadKey();
  QueryMouse(tk);
  tk.mouse.press_count = 0;
  tk.mouse.press_pending = false;
}

void ConfineMouse(Toolkit& tk, Rect r, int px, int py, bool show) {
  MouseState& m = tk.mouse;
  // A dialog keeps the arrow's body inside its box. Releasing to the whole screen frees the
  // whole screen: the same margins there would wall off its right and bottom edges.
  const bool whole_screen = r == kWholeScreen;
  m.min_x = r.x1;
  m.max_x = whole_screen ? r.x2 : static_cast<int16_t>(r.x2 - 10);
  m.min_y = r.y1;
  m.max_y = whole_screen ? r.y2 : static_cast<int16_t>(r.y2 - 15);
  tk.device.SetHorizontalLimits(m.min_x, m.max_x);
  tk.device.SetVerticalLimits(m.min_y, m.max_y);
  m.set_x = static_cast<int16_t>(px);
  m.set_y = static_cast<int16_t>(py);
  tk.device.SetPointer(px, py);
  if (show) ShowPointer(tk);
}

bool ClickInside(const MouseState& m, Rect r) {
  return m.press_count > 0 && m.press_x >= r.x1 - 1 && m.press_x <= r.x2 - 1 &&
         m.press_y >= r.y1 - 1 && m.press_y <= r.y2 - 1;
}

}  // namespace ui
