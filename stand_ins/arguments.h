// File names on the command lines of the archivers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace stand_ins {

// The arguments of an archiver (UTF-8, as they arrive) as DOS paths (DosArgument); nullopt
// when one is empty or an option ('-' first). The archivers take no options: one taken for a
// file name would make or read a file of that name, and one ignored would hide that the
// user asked for something they do not do.
std::optional<std::vector<std::string>> ArchiverPaths(const dos::Machine& dos,
                                                      const std::vector<std::string>& arguments);

}  // namespace stand_ins
