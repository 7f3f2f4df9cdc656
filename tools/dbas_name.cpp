/*
 * Turns a command-line parameter into the full path of a Database without extension, or nothing if
 * the name cannot be one.
 */
#include "tools/dbas_name.h"

#include <algorithm>

#include "config/environment.h"
#include "config/text.h"

namespace tools {

std::optional<std::string> DbasNameOf(const dos::Machine& dos, std::string_view parameter) {
  if (parameter.empty()) return std::nullopt;
  std::string full = config::FullPath(dos, config::UpperCase(parameter));
  const std::size_t slash = full.rfind('\\');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  // Searching from name_start spares dots in directories: C:\DATA.OLD\BOOK.QDL has name_start 12
  // and is cut at 16, giving C:\DATA.OLD\BOOK.
  if (const std::size_t dot = full.find('.', name_start); dot != std::string::npos) {
    full.resize(dot);
  }
  const std::string_view name = std::string_view(full).substr(name_start);
  // name_start equals the directory's length with its closing backslash, which therefore counts
  // towards the 79.
  if (name.empty() || name.size() > kMaxNameLength || name_start > kMaxDirectoryLength) {
    return std::nullopt;
  }
  if (!std::all_of(name.begin(), name.end(), config::IsDosNameCharacter)) return std::nullopt;
  return full;
}

}  // namespace tools
