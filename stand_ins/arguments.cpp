#include "stand_ins/arguments.h"

namespace stand_ins {

std::string_view DosNamePart(std::string_view dos_path) {
  const size_t split = dos_path.find_last_of("\\:");
  return split == std::string_view::npos ? dos_path : dos_path.substr(split + 1);
}

std::optional<std::vector<std::string>> ArchiverPaths(const dos::Machine& dos,
                                                      const std::vector<std::string>& arguments) {
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument.front() == '-') return std::nullopt;
    paths.push_back(dos.DosArgument(argument));
  }
  return paths;
}

}  // namespace stand_ins
