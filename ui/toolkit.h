// The screen toolkit's state for one program run: the device it draws on and reads from, the
// colour roles and settings, the fixed layout, the mouse record, the status line, the line
// editor's clipboard and modes. Each graphical program owns one Toolkit and passes it to every
// toolkit call.
//
// Library `ui` at a glance:
//   ui/toolkit.h     Toolkit, MouseState, Clipboard, PointerHidden
//   ui/colours.h     Colours (the colour roles), Style (beep, bounce delay, insert mode)
//   ui/settings.h    ColoursFromSettings, StyleFromSettings (from config::Settings)
//   ui/geometry.h    Rect, Panel, Box
//   ui/layout.h      Layout (every panel, box and button), LayoutScreens, StandardButtons,
//                    MainCommandButtons, ListCommandButtons
//   ui/graphics.h    OpenGraphics, CloseGraphics, kGraphicsUnavailableExitCode
//   ui/draw.h        FillRect, DrawText, DrawShadowText, DrawLine, DrawRectangle,
//                    EraseCells, DrawPanel, DrawShadowedPanel, DrawBox, DrawScreenFrame,
//                    DrawMainScreen, DrawItemCounter, DrawListScreen
//   ui/button.h      Button, FitButton, MakeButton, SetLabel, HotLetter, AnswersTo
//   ui/buttons.h     DrawButton, PressButton, ClickButton, TestButton, Beep, AskYesNoCancel
//   ui/status.h      ShowStatus, ForgetStatus, StatusText, status::k... numbers
//   ui/key_code.h    KeyCode, ToKeyCode, keycode::k... codes
//   ui/input.h       QueryMouse, TakeMousePress, MouseX/Y, KeyWaiting, ReadKeyCode,
//                    WaitForInput, InputWaiting, FlushInput, ConfineMouse, ClickInside
//   ui/text_field.h  TextField, EditField, DrawField, ShowClipboard, edit_exit::k...,
//                    kRecordPanelZones
//   ui/checks.h      CheckNumber, CheckDate
//
// Typical start:  ui::Toolkit tk(device, ui::ColoursFromSettings(s), ui::StyleFromSettings(s));
//                 if (!ui::OpenGraphics(tk)) return ui::kGraphicsUnavailableExitCode;
#pragma once

#include <cstdint>
#include <string>

#include "platform/video/device.h"
#include "ui/colours.h"
#include "ui/layout.h"

namespace ui {

inline constexpr int16_t kNone16 = 32767;  // "unset" in every 16-bit mark and number below

// The mouse record: what the last query of the button's presses reported.
struct MouseState {
  bool press_pending = false;        // a query found a press; cleared by TakeMousePress
  int16_t button = 0;                // button whose presses are queried (0 = left)
  int16_t set_x = 0, set_y = 0;      // where ConfineMouse put the pointer
  int16_t press_x = 0, press_y = 0;  // last press reported by the last query
  int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 479;
  int16_t button_status = 0;
  int16_t press_count = 0;  // presses since the previous query
};

// The line editor's one-line clipboard (shown in the strip under the top panels) and its marks.
struct Clipboard {
  std::string text;  // at most 62 characters
  int16_t mark_start = kNone16, mark_end = kNone16;
};

struct Toolkit {
  Toolkit(video::Device& device_in, const Colours& colours_in = {}, const Style& style_in = {});

  video::Device& device;
  Colours colours;
  Style style;
  Layout layout;  // LayoutScreens(), once
  // Title of the MAIN screen (at most 30 characters).
  std::string title = "QuillDex Personal Database";

  bool graphics_open = false;
  bool graphics_ever_opened = false;  // the screen has been open once this run
  MouseState mouse;
  // Set by ClickButton/TestButton when a click hit a button; the screen loop reads and
  // clears it.
  bool selection = false;
  // While true the status line is the LIST screen's message box.
  bool list_screen_shown = false;
  int16_t status_shown = kNone16;  // last status message shown; kNone16 forces a redraw

  Clipboard clipboard;
  bool insert_mode = true;         // starts from Style::SetInsertModeTo; Ins toggles it
  int16_t click_column = kNone16;  // x of the click that ended the last edit in a zone
};

// Keeps the pointer hidden while drawing: every drawing operation hides it first and shows
// it again afterwards, so it never leaves a trace.
class PointerHidden {
 public:
  explicit PointerHidden(Toolkit& tk) : device_(tk.device) { device_.HidePointer(); }
  ~PointerHidden() { device_.ShowPointer(); }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  video::Device& device_;
};

}  // namespace ui
