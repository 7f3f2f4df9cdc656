// The text screen and keyboard of the text-mode programs (launcher, tools, ynquery, command).
// Text inside the suite is IBM PC code page 437; the terminal speaks UTF-8.
// Clear screen / go to row are ANSI sequences only when stdout is a terminal.
// Keys come from the script (QUILLDEX_SCRIPT_FD) when set, else raw from the terminal without
// echo (escape sequences decoded into extended keys), else the bytes of standard input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/key.h"

namespace console {

std::string Cp437ToUtf8(std::string_view cp437);
// Characters code page 437 lacks become '?'.
std::string Utf8ToCp437(std::string_view utf8);

void Write(std::string_view cp437);       // to stdout, converted
void WriteLine(std::string_view cp437);   // plus a line end
void WriteError(std::string_view cp437);  // to stderr, plus a line end
void WriteUtf8(std::string_view utf8);    // to stdout, already in the terminal's UTF-8
// Whether standard output is a terminal (not a pipe or a file): a pager, the bell and the
// screen sequences are for a terminal only.
bool StdoutIsTerminal();
void ClearScreen();
void GotoRow(int row);  // 1-based, column 1
// 1-based row and column; nothing when stdout is not a terminal (as GotoRow).
void GotoRowColumn(int row, int column);
// The text-mode speaker: traces "BEEP freq ms" and rings the terminal bell when stdout is a
// terminal (a terminal has no tone of its own pitch).
void Beep(int freq_hz, int duration_ms);

// The host directory of the running program's own executable (symbolic links followed), so
// that the launcher can point C:\QUILLDEX\ at the binaries beside it. Falls back to the
// directory part of argv0, then to ".".
std::string HostProgramDirectory(std::string_view argv0);

// Waits for one key. nullopt when input has ended (stdin closed) or a quit has been requested
// (platform/quit); a used-up script ends the program with exit code 86 instead.
std::optional<input::Key> ReadKey();
// A click from the script counts as a key press for "press any key" pauses; ReadKey reports it
// as a Key with ch == 0 and scan == 0.
bool KeyWaiting();  // a key is ready without waiting (never reads the script)
// The check a long operation makes between blocks: has the user pressed a key? With a
// script, an "interrupt N" line makes its N-th check true (the line after it is the key,
// left for ReadKey); any other next line is left in place. Else as KeyWaiting.
bool KeyPressedDuringWork();

}  // namespace console
