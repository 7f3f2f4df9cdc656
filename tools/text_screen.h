// The text screen of the maintenance programs: every line but an empty one indented by five
// blanks, and the error report they share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr std::string_view kIndent = "     ";
inline constexpr int kMessageRow = 7;

// The exit codes: 0 for a success, the usage text and a cancel; 1 after any error message,
// so that a batch file can tell a failure from a success.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;

// Writes a line with the indent (an empty line stays empty).
void Line(std::string_view text);
// Writes lines (entries of the table; "" for an empty line) with the indent.
void Lines(const std::vector<std::string_view>& lines);

// Clears the screen, goes to row 7, writes an empty line and then the program's error line,
// "PROGRAM Error: " and the message; a trailing empty line when asked. Gives kExitFailed.
int ErrorReport(std::string_view program, std::string_view message, bool empty_line_after);

// A count right-aligned in `width` characters (a wider one written whole).
std::string RightAligned(long long value, std::size_t width);

}  // namespace tools
