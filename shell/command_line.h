// QDMain's command line. The launcher passes, in this order: DBasName, its "/A" option (first
// start only), its "/D" option, "L@" with a 16-digit launch stamp and "I@" with QDMain's own
// full path. Parameters may come in any order; each is upper-cased before it is looked at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace shell {

inline constexpr std::size_t kDirectoryMax = 79;    // DBasName's directory, ending in '\'
inline constexpr std::size_t kNameMax = 8;          // DBasName's name
inline constexpr std::size_t kLaunchMarkMax = 16;   // the launch stamp kept from "L@"
inline constexpr std::size_t kProgramPathMax = 79;  // the "I@" path

// What "/A" asks to be got at start instead of Autoget.
enum class RangeOption { kNone, kRange, kAll };

struct CommandLine {
  std::string dbas_name;  // full path, upper case; empty when none was given
  bool autoget = true;    // cleared by any parameter beginning "/A"
  RangeOption range = RangeOption::kNone;
  std::string range_first;  // RecordNumber texts of "/A:n-m", each 1..32000 when kRange
  std::string range_last;
  bool reversed_date_style = false;  // "/D"
  bool launched = false;             // an "L@" parameter was given
  std::string launch_mark;           // its text, at most 16 characters
  // The "I@" path. A path longer than DOS allows is dropped (the built-in settings hold)
  // rather than cut, since a cut path names some other directory.
  std::string program_path;
};

// The text printed when QDMain is started without the launcher's mark.
inline constexpr std::string_view kRunQuillDexInstead =
    "QDMain cannot be run directly - run QuillDex instead.";

// Reads the parameters as they arrive on the host command line (UTF-8). dos makes DBasName
// a full path.
CommandLine ParseCommandLine(const dos::Machine& dos, const std::vector<std::string>& params);

// "/A:n-m": the two RecordNumber texts, or false when the range is not 1..32000 both ends.
bool ParseRecordRange(std::string_view option, std::string& first, std::string& last);

}  // namespace shell
