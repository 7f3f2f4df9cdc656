// What QDMain learns about its surroundings at start-up: the command interpreter and the
// search path, where the outside programs and the help file are, and the default database.
// Also the path helpers built on the same DOS services.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/dos/dos.h"

namespace config {

struct Environment {
  std::string Comspec;                        // COMSPEC: the command interpreter
  std::string Path;                           // PATH: ";"-separated DOS directories
  ProgramLocation Archiver{"", "PKZip"};      // searched as "PKZip.EXE"
  ProgramLocation Unarchiver{"", "PKUnZip"};  // searched as "PKUnZip.EXE", only with the archiver
  ProgramLocation Sorter{"", "QDSort.Exe"};
  ProgramLocation HelpFile{"", "QuillDex.Hlp"};
  std::string DefaultDatabase;  // current directory + "\QUILLDEX"
  std::string DefaultDatabaseName = "QUILLDEX";
};

// Start-up: puts the built-in defaults into settings, reads COMSPEC and PATH, finds the
// outside programs (the viewer's directory goes into settings.ViewerProgram) and sets the
// default database. Run before ReadSettingsFile.
Environment InitEnvironment(const dos::Machine& dos, Settings& settings);

// Looks for file_name (any directory in it is dropped) in the current directory of the
// current drive, then in each entry of path_list. Gives the full name where it was found.
// An empty entry stands for the root of the current drive.
std::optional<std::string> FindOnPath(const dos::Machine& dos, std::string_view file_name,
                                      std::string_view path_list);
// The same along the DOS PATH of the machine.
std::optional<std::string> FindOnPath(const dos::Machine& dos, std::string_view file_name);

// True when the file can be opened for reading; any DOS error counts as absent.
bool FileExists(const dos::Machine& dos, std::string_view path);

// A file specification as a full path, upper-cased: "\X" gets the current drive, "D:\X" is
// kept, "D:X" gets D:'s current directory, anything else the current directory.
std::string FullPath(const dos::Machine& dos, std::string_view file_spec);

}  // namespace config
