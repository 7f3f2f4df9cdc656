// The screen toolkit demo: draws the MAIN screen, answers its buttons (keys and clicks) with
// the press animation and a status message, edits one line with "Mod", shows the LIST frame
// with "List" and a question box with "File"; Esc or "eXit" ends it.
#pragma once

#include "ui/toolkit.h"

namespace screendemo {

// Runs the demo on an opened screen; returns the program's exit code.
int Run(ui::Toolkit& tk);

}  // namespace screendemo
