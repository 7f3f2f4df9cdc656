// The common end of QDMain.
#pragma once

namespace shell {

struct App;

// Leaves graphics mode, changes back to the start directory and ends with exit code 0. It never
// closes the Database. Unwinds to RunQdMain by throwing shell::Termination{0}.
[[noreturn]] void Terminate(App& app);
// The same end with another exit code (69 after a hand-off).
[[noreturn]] void EndProgram(App& app, int exit_code);

}  // namespace shell
