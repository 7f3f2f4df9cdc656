/*
 * Turns an archiver's arguments into DOS paths in the order given, or rejects them all.
 */
#include "stand_ins/arguments.h"

namespace stand_ins {

std::optional<std::vector<std::string>> ArchiverPaths(const dos::Machine& dos,
                                                      const std::vector<std::string>& arguments) {
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    // The empty test comes first because front() needs a character.
    if (argument.empty() || argument.front() == '-') return std::nullopt;
    paths.push_back(dos.DosArgument(argument));
  }
  // No arguments give an empty list, not nullopt.
  return paths;
}

}  // namespace stand_ins
