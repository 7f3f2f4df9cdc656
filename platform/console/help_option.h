// "--help" and "--version", as Linux users expect every program they start to answer. They are
// the only words taken before a program reads its command line its own way, so that any other
// argument (a Database named HELP, say) is still the program's.
#pragma once

#include <optional>
#include <string_view>

namespace console {

inline constexpr std::string_view kSuiteVersion = "1.02";

// When an argument is exactly "--help" or "--version": writes the usage text (UTF-8, ended by a
// line end) or "<program> 1.02" and gives the exit code 0; nullopt otherwise.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view usage);

}  // namespace console
