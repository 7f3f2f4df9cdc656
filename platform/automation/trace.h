// QUILLDEX_TRACE: one appended line per beep, program start and program end, so that tests
// can see what a run did. Each line is written with a single append so that parent and
// child programs can share the file.
#pragma once

#include <string_view>

namespace automation {

// Appends line and a line end; CR and LF inside the line become blanks. No-op when
// QUILLDEX_TRACE is unset.
void Trace(std::string_view line);

// A relative QUILLDEX_TRACE or QUILLDEX_SNAPSHOT_DIR names a place below the directory the run
// was started in, but the programs change directory as DOS does and start their children
// elsewhere. So each program makes them absolute against its current directory, in its own
// environment (which its children inherit), once before main; tests may call it again.
void AnchorPathVariables();

// A program's normal end: traces "EXIT code" and returns code (for `return Exit(n);` in main).
int Exit(int code);

// An end on the spot: "EXIT code" and an immediate exit, closing and writing nothing, as if
// the machine were switched off.
[[noreturn]] void EndAtOnce(int code);

// The end when a script is used up while the program waits: EndAtOnce(86).
[[noreturn]] void ScriptExhausted();

inline constexpr int kScriptExhaustedExitCode = 86;

}  // namespace automation
