// The four panels of numbered items: General, Sound, Field names and Personal Assistant.
// A digit or a click chooses an item: a switch changes at once, a number or a text is typed
// in its field and taken when the edit ends (an empty or invalid entry puts the item's
// default back and beeps). "Accept" (A or Esc) ends the panel; "Test" (T) tries the group's
// sound or button speed.
#pragma once

#include "settings_editor/editor.h"

namespace qdini {

// Runs the panel of group (not Colors), on a screen it draws itself; the caller redraws the
// main screen afterwards.
void RunItemPanel(Editor& editor, Group group);

}  // namespace qdini
