// Exec: the program box, where the record's Program and Parameters are edited, tested for
// existence, located along the DOS PATH and run through the hand-off.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mainscreen/main_screen.h"

namespace mainscreen {

// The command loop has refused it in join mode and without a current item, and shown "Exec".
// With run_at_once (F4) the record's program is run straight away; otherwise the box: run (R), Edit
// (E), Check (C), Locate (L), Accept (A, Esc, Enter). The pointer is kept inside the box while it
// is open; on leaving it is released and the record is shown again. A quit request leaves the
// box as Accept does, cancelling an edit in progress as Esc does.
void ProgramBox(MainScreen& ctx, bool run_at_once);

// Locate's search: a Program without "." as Program + ".COM", then ".EXE", then ".BAT"; one
// with "." as written; each in the current directory and then along the DOS PATH, by its
// file-name part. Gives the full name found: the directory searched followed by the name as
// typed (with the extension added).
std::optional<std::string> LocateProgram(const dos::Machine& dos, std::string_view program);

}  // namespace mainscreen
