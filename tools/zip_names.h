// The names of the entries of a ZIP archive, read from its central directory, so that a
// restore can see what an archive would write before it lets the unpacker run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace tools {

// Nothing when the file cannot be read or is no ZIP archive.
std::optional<std::vector<std::string>> ZipEntryNames(dos::Machine& dos, const std::string& path);

}  // namespace tools
