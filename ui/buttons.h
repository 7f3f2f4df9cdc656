// Drawing and activating buttons, the beep of a refused action, and the Yes/No/Cancel answer
// of the question box.
#pragma once

#include "ui/button.h"
#include "ui/toolkit.h"

namespace ui {

void DrawButton(Toolkit& tk, const Button& button);
// Down, drawn, held ButtonBounceDelay ms, up, drawn.
void PressButton(Toolkit& tk, Button& button);
// When the last press hit the button: clicked, the selection flag, the press animation.
bool ClickButton(Toolkit& tk, Button& button);
// The same test and flags without the animation (areas not drawn as buttons).
bool TestButton(Toolkit& tk, Button& button);

// One tone of BeepFrequency for BeepLength ms.
void Beep(Toolkit& tk);

enum class Answer { kYes, kNo, kCancel };
// Waits for Y, N, C/Esc or a click on one of the question box's three buttons (the caller has
// drawn the box and its question). Other keys and clicks are ignored. A quit request answers
// Cancel.
Answer AskYesNoCancel(Toolkit& tk);

}  // namespace ui
