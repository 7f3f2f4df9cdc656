// "--help" and "--version", as Linux users expect every program they start to answer. They are
// the only words taken before a program reads its command line its own way, so that any other
// argument (a Database named HELP, say) is still the program's.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace console {

inline constexpr std::string_view kSuiteVersion = "1.02";

// When an argument is exactly "--help" or "--version": writes the usage text (UTF-8, ended by a
// line end) or "<program> 1.02" and gives the exit code 0; nullopt otherwise.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view usage);

// A program's own usage screen (one entry a line) as the --help text: the empty lines around it
// and the indent its lines share are the screen's layout, not the text, and are left out.
std::string UsageFromLines(std::span<const std::string_view> lines);

}  // namespace console
