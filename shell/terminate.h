// The ends of QDMain.
//
// Terminate and HandOff (shell/hand_off.h) never return. They unwind to the program's main by
// throwing shell::Termination, which only RunQdMain (shell/startup.h) and tests catch. Nothing
// else may catch it: no catch (...) anywhere else, and no noexcept function may call a screen, a
// store operation or a report.
#pragma once

#include "session/session.h"

namespace shell {

// The unwind of a program end; exit_code 0 (normal or fatal end) or 69 (hand-off).
struct Termination {
  int exit_code = 0;
};

inline constexpr int kHandOffExitCode = 69;

// Leaves graphics mode, changes back to the start directory and ends with exit code 0. It never
// closes the Database. Unwinds to RunQdMain by throwing shell::Termination{0}.
[[noreturn]] void Terminate(session::Session& s);
// The same end with another exit code (69 after a hand-off).
[[noreturn]] void EndProgram(session::Session& s, int exit_code);

}  // namespace shell
