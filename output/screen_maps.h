// The help panel's "screeN" maps: a schematic of the MAIN or the LIST screen, its panels
// drawn as rectangles, with dots on the schematic joined by leader lines to labels at the
// right.
#pragma once

#include "session/screens.h"
#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace output {

// Draws the map of the caller's screen inside `area` (already cleared).
void DrawScreenMap(ui::Toolkit& tk, session::HelpCaller caller, ui::Rect area);

}  // namespace output
