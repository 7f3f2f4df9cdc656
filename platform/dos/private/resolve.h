// Helpers shared by the DOS layer's source files: host path text, ASCII case folding, and
// the result of resolving a DOS path to a host path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

struct Machine::Resolved {
  char letter = 'C';
  std::shared_ptr<Drive> drive;
  DrivePath path;             // names of its components below the drive root, as stored
  std::string host;           // the drive's name of it (the host path on a host drive)
  bool last_missing = false;  // for_create: the last component does not exist yet
};

namespace internal {

// DOS upper-casing: only a-z change.
std::string UpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// dir + "/" + name without doubling the root's '/'.
std::string JoinHost(std::string_view dir, std::string_view name);
// root joined with the host names below it.
std::string HostPathOf(std::string_view root, const std::vector<std::string>& names);
// An absolute host path with "//", "." and ".." folded lexically (symbolic links are left
// alone, so the DOS form of a path is the path the user typed). Relative paths start at base.
std::string NormalizeHostPath(std::string_view path, std::string_view base);
std::vector<std::string> SplitHostPath(std::string_view absolute_path);
// Every field between separators, empty ones included.
std::vector<std::string> SplitOn(std::string_view text, char separator);
// True when path is root or below it (component-wise). *rest gets the part below root.
bool HostPathWithin(std::string_view path, std::string_view root, std::string_view* rest);

// One QUILLDEX_TRACE line (trace_bridge.cpp).
void TraceLine(std::string_view line);

}  // namespace internal
}  // namespace dos
