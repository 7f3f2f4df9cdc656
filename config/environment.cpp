/*
 * Searches DOS directories for files and completes partial file names, asking the dos::Machine
 * passed in for drives, directories and environment variables. InitEnvironment drives the start-up
 * search: it reads the environment, then passes program names to Locate, which keeps the directory
 * part of what FindOnPath returns. An empty directory is the mark for "not found" that
 * ProgramLocation::Found tests.
 */
#include "config/environment.h"

#include "config/text.h"

namespace config {

bool FileExists(const dos::Machine& dos, std::string_view path) {
  return dos.Exists(path);
}

namespace {

std::string WithBackslash(std::string directory) {
  // The empty test must come first, since back() may not be called on an empty string.
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  return directory;
}

// The current directory of a drive (0 = the current drive), "D:\" when DOS cannot say.
std::string CurrentDirectoryOf(const dos::Machine& dos, char drive) {
  dos::Result<std::string> current = dos.CurrentDirectory(drive);
  if (current.ok()) return current.value;
  return std::string(1, drive != 0 ? drive : dos.CurrentDrive()) + ":\\";
}

// The directory part of a found path: everything up to and including its last "\".
std::string DirectoryOf(const std::string& found) {
  const size_t slash = found.rfind('\\');
  return slash == std::string::npos ? std::string{} : found.substr(0, slash + 1);
}

void Locate(const dos::Machine& dos, std::string_view search_name, const std::string& path,
            ProgramLocation& location) {
  if (std::optional<std::string> found = FindOnPath(dos, search_name, path)) {
    location.Directory = DirectoryOf(*found);
  } else {
    // Found() goes by this field alone, so a directory left from before would pass for a hit.
    location.Directory.clear();
  }
}

}  // namespace

std::optional<std::string> FindOnPath(const dos::Machine& dos, std::string_view file_name,
                                      std::string_view path_list) {
  if (size_t slash = file_name.rfind('\\'); slash != std::string_view::npos) {
    file_name.remove_prefix(slash + 1);
  }
  // The current directory goes in as an ordinary first entry, so the loop tries it before the path
  // list.
  std::string list = CurrentDirectoryOf(dos, 0) + ";" + std::string(path_list);
  if (list.back() != ';') list += ';';

  std::string_view remaining = list;
  // A lone ";" left over ends the search. In "A;;B" the empty entry is tried as "\", but in "A;;"
  // it is not.
  while (remaining.size() > 1) {
    const size_t semicolon = remaining.find(';');  // always found: the list ends in ";"
    std::string candidate = WithBackslash(std::string(remaining.substr(0, semicolon)));
    remaining.remove_prefix(semicolon + 1);
    candidate += file_name;
    if (FileExists(dos, candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> FindOnPath(const dos::Machine& dos, std::string_view file_name) {
  return FindOnPath(dos, file_name, dos.GetEnv("PATH").value_or(""));
}

std::string FullPath(const dos::Machine& dos, std::string_view file_spec) {
  const std::string spec = UpperCase(file_spec);
  if (!spec.empty() && spec[0] == '\\') {
    return std::string(1, dos.CurrentDrive()) + ":" + spec;
  }
  if (spec.size() >= 2 && spec[1] == ':' && spec[0] >= 'A' && spec[0] <= 'Z') {
    if (spec.size() >= 3 && spec[2] == '\\') return spec;
    // With "D:\WORK" current on D:, "d:x.txt" becomes "D:\WORK\X.TXT".
    return WithBackslash(UpperCase(CurrentDirectoryOf(dos, spec[0]))) + spec.substr(2);
  }
  return WithBackslash(UpperCase(CurrentDirectoryOf(dos, 0))) + spec;
}

Environment InitEnvironment(const dos::Machine& dos, Settings& settings) {
  // Discards whatever settings held, so anything loaded earlier is lost. It must precede the
  // viewer search, which uses the default name set here.
  settings = Settings{};
  Environment env;
  env.Comspec = dos.GetEnv("COMSPEC").value_or("");
  env.Path = dos.GetEnv("PATH").value_or("");

  Locate(dos, env.Archiver.Name + ".EXE", env.Path, env.Archiver);
  if (env.Archiver.Found()) Locate(dos, env.Unarchiver.Name + ".EXE", env.Path, env.Unarchiver);
  Locate(dos, settings.ViewerProgram.Name, env.Path, settings.ViewerProgram);
  Locate(dos, env.Sorter.Name, env.Path, env.Sorter);
  Locate(dos, env.HelpFile.Name, env.Path, env.HelpFile);

  env.DefaultDatabase =
      WithBackslash(UpperCase(CurrentDirectoryOf(dos, 0))) + env.DefaultDatabaseName;
  return env;
}

}  // namespace config
