// Opening and closing the graphics screen.
#pragma once

#include "ui/toolkit.h"

namespace ui {

// The program's exit code when the graphics screen cannot be opened.
inline constexpr int kGraphicsUnavailableExitCode = 1;

// Opens (or reopens) the graphics screen. On failure the platform's message and "Program
// Aborted" are written as text lines on the console and false is returned; the program then
// ends with kGraphicsUnavailableExitCode.
bool OpenGraphics(Toolkit& tk);
void CloseGraphics(Toolkit& tk);

}  // namespace ui
