// QUILLDEX_TRACE: one appended line per beep, program start and program end, so that tests
// can see what a run did. Each line is written with a single append so that parent and
// child programs can share the file.
#pragma once

#include <string_view>

namespace automation {

void Trace(std::string_view line);  // no-op when QUILLDEX_TRACE is unset

// A program's normal end: traces "EXIT code" and returns code (for `return Exit(n);` in main).
int Exit(int code);

// The end when a script is used up while the program waits: "EXIT 86" and an immediate exit
// with code 86, closing and writing nothing, as if the machine were switched off.
[[noreturn]] void ScriptExhausted();

inline constexpr int kScriptExhaustedExitCode = 86;

}  // namespace automation
