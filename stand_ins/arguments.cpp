#include "stand_ins/arguments.h"

namespace stand_ins {

std::string_view DosNamePart(std::string_view dos_path) {
  const size_t split = dos_path.find_last_of("\\:");
  return split == std::string_view::npos ? dos_path : dos_path.substr(split + 1);
}

std::string WithZipExtension(std::string_view dos_path) {
  std::string path(dos_path);
  const std::string_view name = DosNamePart(dos_path);
  if (!name.empty() && name.find('.') == std::string_view::npos) path += ".ZIP";
  return path;
}

}  // namespace stand_ins
