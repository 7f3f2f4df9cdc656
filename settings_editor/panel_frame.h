// What every screen of the settings editor stands in: the screen frame and the title, and for
// a panel the cleared area under the title with its instruction line.
#pragma once

#include <string_view>

#include "ui/toolkit.h"

namespace qdini {

inline constexpr std::string_view kTitle = "QUILLDEX  .INI File Settings";

// The frame, the title panel and its title (the caller adds the title panel's buttons).
void DrawTitleFrame(ui::Toolkit& tk);
// DrawTitleFrame, the panel area and the instruction line.
void DrawPanelFrame(ui::Toolkit& tk, std::string_view instruction);

}  // namespace qdini
