#include "shell/command_line.h"

#include <optional>

#include "config/environment.h"
#include "config/settings.h"
#include "config/text.h"
#include "platform/console/console.h"

namespace shell {
namespace {

bool InRecordRange(std::string_view text) {
  const std::optional<int16_t> n = config::SettingsNumber(text);
  return n.has_value() && *n >= 1 && *n <= 32000;
}

}  // namespace

bool ParseRecordRange(std::string_view option, std::string& first, std::string& last) {
  // option is "/A:" followed by the range; n ends at the first '-', m is the five characters
  // after it. Without a '-' the five characters after ':' are both ends.
  const std::string_view range = option.substr(3);
  const std::size_t dash = range.find('-');
  if (dash == std::string_view::npos) {
    first = last = std::string(range.substr(0, 5));
  } else {
    first = std::string(range.substr(0, dash));
    last = std::string(range.substr(dash + 1, 5));
  }
  return InRecordRange(first) && InRecordRange(last);
}

CommandLine ParseCommandLine(const dos::Machine& dos, const std::vector<std::string>& params) {
  CommandLine line;
  for (const std::string& raw : params) {
    // A host path ("~/notes/mydb", "/home/ann/mydb") becomes its DOS form before anything
    // looks at it, as the launcher does it; DosArgument gives CP437 either way. The
    // launcher's own "L@" and "I@" fields are never host paths, and neither is the full DOS
    // path it hands DBasName over as: a "/" there is a character of the name, for the check
    // of DBasName to refuse.
    const bool launcher_field = raw.size() >= 2 && raw[1] == '@' &&
                                (raw[0] == 'L' || raw[0] == 'l' || raw[0] == 'I' || raw[0] == 'i');
    const bool full_dos_path =
        raw.size() >= 3 && raw[1] == ':' && raw[2] == '\\' &&
        ((raw[0] >= 'A' && raw[0] <= 'Z') || (raw[0] >= 'a' && raw[0] <= 'z'));
    const std::string p = config::UpperCase(
        launcher_field || full_dos_path ? console::Utf8ToCp437(raw) : dos.DosArgument(raw));
    if (p.empty()) continue;
    if (p[0] == '/') {
      if (p.size() >= 2 && p[1] == 'A') {
        line.autoget = false;
        if (p.size() >= 3 && p[2] == ':') {
          std::string first, last;
          if (ParseRecordRange(p, first, last)) {
            line.range = RangeOption::kRange;
            line.range_first = first;
            line.range_last = last;
          } else {
            line.range = RangeOption::kNone;
          }
        } else if (p.size() >= 4 && p[2] == 'L' && p[3] == 'L') {
          line.range = RangeOption::kAll;
        }
      } else if (p.size() >= 2 && p[1] == 'D') {
        line.reversed_date_style = true;
      }
      continue;  // "/" alone or with any other letter: ignored
    }
    if (p.starts_with("L@")) {
      line.launched = true;
      line.launch_mark = p.substr(2, kLaunchMarkMax);
      continue;
    }
    if (p.starts_with("I@")) {
      const std::string path = p.substr(2);
      line.program_path = path.size() <= kProgramPathMax ? path : std::string();
      continue;
    }
    std::string name = p;
    if (name.back() == '\\') name += "QUILLDEX";
    line.dbas_name = config::FullPath(dos, name);
  }
  return line;
}

}  // namespace shell
