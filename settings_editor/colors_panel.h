// The Colors panel: the nine colour elements, the grid of the 16 colours and a preview of
// the screen in them. Tab moves the focus between the list and the grid; Up and Down move in
// the list (wrapping) or by a row of the grid, Left and Right in the grid (wrapping within
// the 16); Enter or a click on a colour gives it to the selected element. Each change is
// live at once and the screen is redrawn in it. "Accept" (A) keeps the colours, "Cancel" (C
// or Esc) puts back those in force when the panel opened; a request to end keeps them, as
// Accept does. Places: editor_layout.h.
#pragma once

#include "settings_editor/editor.h"

namespace qdini {

inline constexpr std::array<std::string_view, kColourElements> kElementNames{
    "Basic Background",   "Basic Box/Button Color", "Button Text Color",    "Bright Border Edge",
    "Dark Border Edge",   "Record Text and Data",   "OnScreen Underlining", "Dimmed Text",
    "Titles and Messages"};

void RunColorsPanel(Editor& editor);

}  // namespace qdini
