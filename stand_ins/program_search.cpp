/*
 * Turns a command word into the path of an existing program file. The word is split into directory
 * and name, the name becomes one or three candidate file names, and each directory is tried with
 * each candidate until one exists. Nothing is started here; the batch flag tells the caller which
 * kind of file was found.
 */
#include "stand_ins/program_search.h"

#include <array>
#include <vector>

#include "config/text.h"
#include "stand_ins/command_syntax.h"
#include "stand_ins/path_parts.h"

namespace stand_ins {
namespace {

constexpr std::array<std::string_view, 3> kExtensions{".COM", ".EXE", ".BAT"};

std::vector<std::string> PathDirectories(const dos::Machine& dos) {
  std::vector<std::string> directories;
  const std::string path = dos.GetEnv("PATH").value_or("");
  size_t pos = 0;
  // With <= an empty PATH still gives one pass, whose blank piece is dropped; kept, it would mean
  // the current directory.
  while (pos <= path.size()) {
    size_t end = path.find(';', pos);
    if (end == std::string::npos) end = path.size();
    const std::string directory = Trim(std::string_view(path).substr(pos, end - pos));
    if (!directory.empty()) directories.push_back(directory);
    pos = end + 1;
  }
  return directories;
}

}  // namespace

std::optional<FoundProgram> FindProgram(const dos::Machine& dos, std::string_view word) {
  if (word.empty()) return std::nullopt;
  const std::string directory(DirectoryPart(word));
  const bool has_directory = !directory.empty();
  const std::string_view name = NamePart(word);
  if (name.empty() || name == "." || name == "..") return std::nullopt;

  std::vector<std::string> candidates;
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string extension = config::UpperCase(name.substr(dot));
    bool runnable = false;
    for (std::string_view known : kExtensions) runnable = runnable || extension == known;
    if (!runnable) return std::nullopt;
    candidates.emplace_back(name);
  } else {
    for (std::string_view extension : kExtensions) {
      candidates.push_back(std::string(name) + std::string(extension));
    }
  }

  // For a bare name this first entry is empty, and InDirectory then yields the name alone, which
  // is the current directory.
  std::vector<std::string> directories{directory};
  if (!has_directory) {
    for (std::string& d : PathDirectories(dos)) directories.push_back(std::move(d));
  }
  for (const std::string& d : directories) {
    for (const std::string& candidate : candidates) {
      const std::string path = InDirectory(d, candidate);
      if (dos.Exists(path)) {
        FoundProgram found;
        found.path = path;
        // Each candidate ends in a four-character extension by now, so the subtraction cannot
        // wrap.
        found.batch = config::UpperCase(candidate.substr(candidate.size() - 4)) == ".BAT";
        return found;
      }
    }
  }
  return std::nullopt;
}

}  // namespace stand_ins
