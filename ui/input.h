// Mouse and keyboard input: the mouse record, press queries, key codes, waiting and polling,
// flushing, confining the pointer to a dialog, and hit-testing the last press.
#pragma once

#include "ui/geometry.h"
#include "ui/key_code.h"
#include "ui/toolkit.h"

namespace ui {

void ShowPointer(Toolkit& tk);
void HidePointer(Toolkit& tk);
// Takes the press report of the queried button into the mouse record; each query consumes
// the presses it reports.
void QueryMouse(Toolkit& tk);
// Whether a query found a press since the last call (and clears the flag).
bool TakeMousePress(Toolkit& tk);
int MouseX(Toolkit& tk);
int MouseY(Toolkit& tk);

bool KeyWaiting(Toolkit& tk);
KeyCode ReadKeyCode(Toolkit& tk);
// Whether the program has been asked to end (a quit signal, the window's close button, the
// display lost). Sticky. Every wait returns at once from then on, and each screen loop that
// finds it set ends the way eXit would end the program from there: an editor stores as F2
// does, a dialog is cancelled, the MAIN-screen loop runs eXit.
bool QuitRequested(Toolkit& tk);
// Shows the pointer, waits (without spinning) until a press was reported or a key is
// waiting, hides the pointer. The key is not read. Returns at once, and before any waiting
// input, once a quit has been requested (with no press reported).
void WaitForInput(Toolkit& tk);
// One check inside a long operation: true when a press or a key is waiting, or a quit has
// been requested (which stops the operation as a key would).
bool InputWaiting(Toolkit& tk);
// Discards every waiting key, then the presses of one query.
void FlushInput(Toolkit& tk);
// Limits the pointer to x1..x2-10, y1..y2-15 (the whole screen for (0, 0, 639, 479), which
// releases a dialog's confinement), puts it at (px, py), shows it if asked.
void ConfineMouse(Toolkit& tk, Rect rect, int px, int py, bool show);
// Whether the last query reported a press inside the rectangle shifted one pixel up and left.
bool ClickInside(const MouseState& mouse, Rect rect);

}  // namespace ui
