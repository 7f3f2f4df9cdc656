// The settings editor's command line: none (the file beside QDMain.Exe, found in the current
// directory or along the path), "?" (the help text) or a directory (its QUILLDEX.INI).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace qdini {

inline constexpr std::string_view kCannotChangeDirectory =
    "ERROR: Could not change to specified directory (run \"QDIni ?\" for help)";
inline constexpr std::string_view kCannotLocateQdMain =
    "ERROR: Could not locate QDMain.Exe (run \"QDIni ?\" for help)";
extern const std::array<std::string_view, 23> kHelpText;

struct CommandLine {
  bool run = false;      // false: the texts are written, the program ends with exit code 0
  std::string ini_path;  // a full DOS path
};

// params are DOS texts (CP437). Writes the help text or a failure on the console; a directory
// given is made current (the caller returns to the start directory at the end).
CommandLine ReadCommandLine(dos::Machine& dos, const std::vector<std::string>& params);

}  // namespace qdini
