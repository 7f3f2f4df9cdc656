// Mod: the CurrentRecord edited in place with the record editor (session/record_editor.h).
#pragma once

#include "mainscreen/main_screen.h"
#include "session/record_editor.h"

namespace mainscreen {

// Mod (after the command loop's guards and "Modifying"): the record is read again into the fields,
// "ADDED" is erased, the editor runs; Esc puts the record back as it was, storing rebuilds it from
// the fields and writes it with ModifyRecord. True when the record was stored.
bool ModifyShownRecord(MainScreen& ctx);

}  // namespace mainscreen
