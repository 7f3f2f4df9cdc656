/*
 * Cuts a DOS path at its last backslash or colon, purely as text, and joins the pieces again.
 */
#include "stand_ins/path_parts.h"

namespace stand_ins {

std::string_view DirectoryPart(std::string_view dos_path) {
  const size_t split = dos_path.find_last_of("\\:");
  // The separator stays with the directory, so DirectoryPart followed by NamePart gives back the
  // path.
  return split == std::string_view::npos ? std::string_view() : dos_path.substr(0, split + 1);
}

std::string_view NamePart(std::string_view dos_path) {
  return dos_path.substr(DirectoryPart(dos_path).size());
}

std::string InDirectory(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(name);
}

}  // namespace stand_ins
