// Files by name: existence, erase, rename, and directory listings with DOS wildcards.
#include <algorithm>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"
#include "platform/dos/private/wildcard.h"

namespace dos {

// Resolves a DOS path to a drive and the names below its root, then lets that drive do the work;
// the first step that fails decides the result. Except in SyncDirectoryOf, Report is told of the
// operation before the drive call that carries it out, and an error from it stops the operation.
// Resolve takes true as its second argument where the last name may still be missing, as for the
// target of a rename. List resolves only the directory part and matches the name part itself,
// against upper-cased DOS forms of the host names.
bool Machine::Exists(std::string_view dos_path) const {
  Resolved r;
  if (Resolve(dos_path, false, r) != kOk) return false;
  if (Report(*r.drive, IoOp::Open, r.path, r.host) != kOk) return false;
  return r.drive->CanRead(r.path);
}

Error Machine::SyncDirectoryOf(std::string_view dos_path) {
  Resolved r;
  // The file itself may be missing here, for instance just after it was erased, since only its
  // directory is needed.
  if (const Error e = Resolve(dos_path, true, r); e != kOk) return e;
  // Dropping the last name leaves the directory. The root has no names, and pop_back on an empty
  // path would be undefined, so the root stands for itself.
  if (!r.path.empty()) r.path.pop_back();
  return r.drive->SyncDirectory(r.path);
}

Error Machine::Erase(std::string_view dos_path) {
  Resolved r;
  if (const Error e = Resolve(dos_path, false, r); e != kOk) return e;
  if (const Error e = Report(*r.drive, IoOp::Erase, r.path, r.host); e != kOk) return e;
  return r.drive->Erase(r.path);
}

Error Machine::Rename(std::string_view from, std::string_view to) {
  Resolved source, target;
  if (const Error e = Resolve(from, false, source); e != kOk) return e;
  if (const Error e = Resolve(to, true, target); e != kOk) return e;
  // Both names go to one drive's Rename, so a change of letter is refused before anything is
  // reported.
  if (source.letter != target.letter) return kNotSameDevice;
  if (!target.last_missing) return kAccessDenied;  // the new name is taken
  if (const Error e = Report(*source.drive, IoOp::Rename, source.path, source.host); e != kOk) {
    return e;
  }
  return source.drive->Rename(source.path, target.path);
}

// Runs like Rename but without the check for a taken name, so an existing target is left for the
// drive to replace. The hook sees it as IoOp::Rename on the source.
Error Machine::Replace(std::string_view from, std::string_view to) {
  Resolved source, target;
  if (const Error e = Resolve(from, false, source); e != kOk) return e;
  if (const Error e = Resolve(to, true, target); e != kOk) return e;
  if (source.letter != target.letter) return kNotSameDevice;
  if (const Error e = Report(*source.drive, IoOp::Rename, source.path, source.host); e != kOk) {
    return e;
  }
  return source.drive->Replace(source.path, target.path);
}

Result<std::vector<DirEntry>> Machine::List(std::string_view dos_pattern) const {
  // Split "D:\DIR\PATTERN" into the directory and the name pattern.
  std::string_view dir = ".";
  // A bare pattern such as "*.DOC" keeps "." as its directory; "D:*.DOC" splits into "D:" and
  // "*.DOC".
  std::string_view pattern = dos_pattern;
  const size_t slash = dos_pattern.rfind('\\');
  if (slash != std::string_view::npos) {
    // The backslash stays with the directory, so "\*.TXT" gives the root "\" and not an empty
    // path.
    dir = dos_pattern.substr(0, slash + 1);
    pattern = dos_pattern.substr(slash + 1);
  } else if (dos_pattern.size() >= 2 && dos_pattern[1] == ':') {
    dir = dos_pattern.substr(0, 2);
    pattern = dos_pattern.substr(2);
  }
  if (pattern.empty()) pattern = "*.*";
  // The pattern never passes through Resolve, so a NUL in it has to be refused here.
  if (pattern.find('\0') != std::string_view::npos) return {{}, kPathNotFound};

  Resolved r;
  if (const Error e = Resolve(dir, false, r); e != kOk) {
    // What is missing is the directory, so the error names the path. A directory that exists but
    // holds no match gives an empty list and kOk.
    return {{}, e == kFileNotFound ? kPathNotFound : e};
  }
  if (const Error e = Report(*r.drive, IoOp::Open, r.path, r.host); e != kOk) return {{}, e};
  const Result<std::vector<std::string>> names = r.drive->ListNames(r.path);
  if (!names.ok()) return {{}, names.error};
  // WildcardMatches compares characters as they are, so the pattern and each name are upper-cased
  // alike.
  const std::string upper_pattern = internal::UpperAscii(pattern);
  // Host names that differ only in case share one DOS name; keep the one a lookup of that
  // name finds (the exact name, else the first in byte order).
  struct Found {
    DirEntry entry;
    std::string host_name;
  };
  std::vector<Found> found;
  DrivePath path = r.path;
  for (const std::string& host_name : names.value) {
    std::string name = internal::UpperAscii(Utf8ToCp437(host_name));
    if (!internal::WildcardMatches(name, upper_pattern)) continue;
    Found f{DirEntry{std::move(name), false, 0}, host_name};
    path.push_back(host_name);
    // A name the drive cannot describe is still listed, as a file of size 0.
    if (const Result<EntryInfo> info = r.drive->Describe(path); info.ok()) {
      f.entry.is_directory = info.value.is_directory;
      f.entry.size_bytes = info.value.size_bytes;
    }
    path.pop_back();
    found.push_back(std::move(f));
  }
  const auto preferred = [](const Found& a, const Found& b) {
    if (a.entry.name != b.entry.name) return a.entry.name < b.entry.name;
    // With the host names "readme", "Readme" and "README", the last equals the DOS name and sorts
    // first. Without it "Readme" would lead, as 'R' comes before 'r' in byte order.
    const bool a_exact = Cp437ToUtf8(a.entry.name) == a.host_name;
    const bool b_exact = Cp437ToUtf8(b.entry.name) == b.host_name;
    if (a_exact != b_exact) return a_exact;
    return a.host_name < b.host_name;
  };
  std::sort(found.begin(), found.end(), preferred);
  std::vector<DirEntry> entries;
  for (Found& f : found) {
    // Equal names are now neighbours with the preferred one in front, so skipping repeats of the
    // last kept entry keeps the right one.
    if (!entries.empty() && entries.back().name == f.entry.name) continue;
    entries.push_back(std::move(f.entry));
  }
  return {std::move(entries), kOk};
}

}  // namespace dos
