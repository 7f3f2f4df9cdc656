// The DBasName a maintenance program or the sorter is given on its command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace tools {

inline constexpr std::size_t kMaxDirectoryLength = 79;
inline constexpr std::size_t kMaxNameLength = 8;

// The parameter (IBM PC characters) upper-cased, made a full path and cut at the first "."
// of its last part (a "." in a directory name is part of the directory). Nothing when that
// cannot name a Database: an empty name, one of more than 8 characters or with a character
// DOS does not allow in names, or a directory of more than 79 characters. Such a name is
// never looked up, so nothing outside the named directory is ever read or written.
std::optional<std::string> DbasNameOf(const dos::Machine& dos, std::string_view parameter);

}  // namespace tools
