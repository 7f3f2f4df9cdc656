// Drives, current directories and DOS path resolution.
//
// Resolution walks a DOS path one component at a time from the drive's root: "." is dropped
// and ".." removes the previous component (never climbing above the root), then each name is
// looked up in its directory, the same way on every kind of drive: the exact name (CP437
// converted to UTF-8) first, otherwise the first entry, in byte order, whose name equals it
// ignoring the case of a-z; a missing last component is fine when creating. The components
// of a drive's current directory are kept as the names found when it was entered, so a
// relative path never depends on how the DOS form folds case.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_drive.h"
#include "platform/dos/private/resolve.h"
#include "platform/input/cp437.h"

namespace dos {
namespace {

using internal::HostPathOf;
using internal::JoinHost;
using internal::NormalizeHostPath;
using internal::UpperAscii;

char UpperAsciiChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A DOS path split into its drive, whether it starts at the root, and its components.
struct DosParts {
  char drive = 'C';
  bool has_drive = false;
  bool absolute = false;
  std::string_view rest;  // the path after "D:"
  std::vector<std::string_view> components;
};

DosParts SplitDosPath(std::string_view path, char current_drive) {
  DosParts parts;
  parts.drive = current_drive;
  if (path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0])) {
    parts.drive = UpperAsciiChar(path[0]);
    parts.has_drive = true;
    path.remove_prefix(2);
  }
  parts.rest = path;
  parts.absolute = !path.empty() && path.front() == '\\';
  // Every file call resolves a path, and each growth of the list is an allocation.
  parts.components.reserve(static_cast<size_t>(std::count(path.begin(), path.end(), '\\')) + 1);
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('\\', pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos) parts.components.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// A name the host can hold: no NUL (it would cut the host path short) and no '/'.
bool HostCanHoldName(std::string_view name) {
  return name.find('\0') == std::string_view::npos && name.find('/') == std::string_view::npos;
}

// DOS ignores a trailing "." ("NAME." is NAME with an empty extension).
std::string_view WithoutTrailingDots(std::string_view name) {
  while (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  return name;
}

// Applies "." / ".." and validates; items are (name, is_host_name).
Error FoldComponents(const DosParts& parts, std::vector<std::pair<std::string, bool>>& items) {
  for (std::string_view comp : parts.components) {
    if (comp == ".") continue;
    if (comp == "..") {
      if (!items.empty()) items.pop_back();
      continue;
    }
    if (!HostCanHoldName(comp)) return kPathNotFound;
    // "...": dropping the trailing dots would leave "." (this very directory); DOS has no
    // such name.
    if (comp.find_first_not_of('.') == std::string_view::npos) return kPathNotFound;
    items.emplace_back(std::string(WithoutTrailingDots(comp)), false);
  }
  return kOk;
}

struct Lookup {
  Error error = kOk;
  std::string name;  // as the drive holds it
  bool missing = false;
};

// Whether a name on a drive reads as the DOS name, ignoring the case of a-z. Only a name whose
// every character the PC set holds has a DOS form ("日本" and "中国" would both read "??"), so
// only such a name may match. The name is compared as it is decoded, and most names part at
// their first character: a directory on PATH holds thousands of names, and each outside
// program is looked for in every one of them at start-up.
bool ReadsAs(std::string_view host_name, std::string_view dos_name) {
  // A DOS form has at most as many characters as its name has bytes.
  if (host_name.size() < dos_name.size()) return false;
  size_t pos = 0;
  for (const char wanted : dos_name) {
    // ASCII reads as itself in both sets; most names are nothing else.
    if (pos < host_name.size() && static_cast<uint8_t>(host_name[pos]) < 0x80) {
      if (UpperAsciiChar(host_name[pos]) != UpperAsciiChar(wanted)) return false;
      ++pos;
      continue;
    }
    const std::optional<char32_t> c = input::DecodeUtf8(host_name, pos);
    if (!c) return false;
    const std::optional<uint8_t> pc = input::Cp437FromCodePoint(*c);
    if (!pc || UpperAsciiChar(static_cast<char>(*pc)) != UpperAsciiChar(wanted)) return false;
  }
  return pos == host_name.size();
}

// Finds the entry for a DOS name in a directory of a drive (see the file comment). The exact
// name is tried on the end of dir itself, which is as it was on return.
Lookup LookUpName(const Drive& drive, DrivePath& dir, const std::string& dos_name, bool last,
                  bool for_create) {
  Lookup result;
  std::string exact = Cp437ToUtf8(dos_name);
  dir.push_back(std::move(exact));
  const Error probed = drive.Probe(dir);
  exact = std::move(dir.back());
  dir.pop_back();
  if (probed != kFileNotFound) {
    result.error = probed;
    result.name = std::move(exact);
    return result;
  }
  const Result<std::vector<std::string>> names = drive.ListNames(dir);
  if (!names.ok()) {
    result.error = names.error;
    return result;
  }
  const std::string* best = nullptr;
  for (const std::string& name : names.value) {
    if (!ReadsAs(name, dos_name)) continue;
    if (best == nullptr || name < *best) best = &name;
  }
  if (best != nullptr) {
    result.name = *best;
  } else if (last && for_create) {
    result.name = std::move(exact);
    result.missing = true;
  } else {
    result.error = last ? kFileNotFound : kPathNotFound;
  }
  return result;
}

std::string DosFormOfNames(const std::vector<std::string>& names) {
  std::string out = "\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '\\';
    out += UpperAscii(Utf8ToCp437(names[i]));
  }
  return out;
}

const std::string* Find(const std::map<std::string, std::string>& vars, const char* name) {
  const auto it = vars.find(name);
  return (it == vars.end() || it->second.empty()) ? nullptr : &it->second;
}

}  // namespace

std::optional<DateTime> ParseClock(std::string_view text);  // clock.cpp

DriveTable Machine::HostDrives(const HostEnvironment& host) {
  const auto& vars = host.variables;
  const std::string wd = NormalizeHostPath(host.working_directory, "/");
  std::string home;
  if (const std::string* v = Find(vars, "QUILLDEX_HOME")) {
    home = NormalizeHostPath(*v, wd);
  } else if (const std::string* xdg = Find(vars, "XDG_DATA_HOME"); xdg && xdg->front() == '/') {
    home = NormalizeHostPath(*xdg + "/quilldex", wd);
  } else if (const std::string* h = Find(vars, "HOME")) {
    home = NormalizeHostPath(*h + "/.local/share/quilldex", wd);
  } else {
    home = NormalizeHostPath(".local/share/quilldex", wd);
  }
  std::map<char, std::string> roots;
  roots['C'] = JoinHost(home, "drive_c");
  roots['Z'].assign(1, '/');  // = "/" is a false -Wrestrict alarm for GCC 12 at -O3
  static constexpr std::string_view kDrivePrefix = "QUILLDEX_DRIVE_";
  for (const auto& [name, value] : vars) {
    if (name.size() != kDrivePrefix.size() + 1 || !name.starts_with(kDrivePrefix)) continue;
    const char letter = name.back();
    if (!IsDriveLetter(letter)) continue;
    if (value.empty()) {
      roots.erase(UpperAsciiChar(letter));  // an empty mapping removes the drive
    } else {
      roots[UpperAsciiChar(letter)] = NormalizeHostPath(value, wd);
    }
  }
  DriveTable drives;
  for (auto& [letter, root] : roots) drives[letter] = std::make_shared<HostDrive>(std::move(root));
  return drives;
}

Machine::Machine(HostEnvironment host) : Machine(host, HostDrives(host)) {}

Machine::Machine(HostEnvironment host, DriveTable drives) : host_(std::move(host)) {
  const auto& vars = host_.variables;
  std::string& wd = host_.working_directory;
  wd = NormalizeHostPath(wd, "/");
  start_directory_ = wd;
  for (auto& [letter, drive] : drives) {
    if (drive != nullptr && IsDriveLetter(letter))
      drives_[UpperAsciiChar(letter)] = std::move(drive);
  }

  // Every drive starts at its root; the host drive holding the working directory (longest
  // root wins) starts there and becomes current.
  for (const auto& [letter, drive] : drives_) {
    current_dir_[letter].assign(1, '\\');
    current_host_[letter] = {};
  }
  size_t best_length = 0;
  bool found = false;
  std::string_view best_rest;
  std::string best_root;
  for (const auto& [letter, drive] : drives_) {
    const std::optional<std::string> root = drive->HostRoot();
    if (!root) continue;
    std::string_view rest;
    if (!internal::HostPathWithin(wd, *root, &rest)) continue;
    if (found && root->size() <= best_length) continue;
    found = true;
    best_length = root->size();
    best_rest = rest;
    current_drive_ = letter;
  }
  if (found) {
    current_host_[current_drive_] = internal::SplitHostPath(best_rest);
    current_dir_[current_drive_] = DosFormOfNames(current_host_[current_drive_]);
  } else if (!drives_.empty() && !drives_.contains('C')) {
    current_drive_ = drives_.begin()->first;
  }

  if (const std::string* clock = Find(vars, "QUILLDEX_CLOCK")) fixed_clock_ = ParseClock(*clock);
}

void Machine::Mount(char drive, std::shared_ptr<Drive> mounted) {
  if (!IsDriveLetter(drive) || mounted == nullptr) return;
  const char d = UpperAsciiChar(drive);
  std::vector<std::string>& names = current_host_[d];
  if (mounted->CanEnter(names) != kOk) {
    names.clear();
    current_dir_[d].assign(1, '\\');  // the root; = "\\" is GCC 12's false -Wrestrict alarm
  } else if (!current_dir_.contains(d)) {
    current_dir_[d].assign(1, '\\');
  }
  drives_[d] = std::move(mounted);
}

void Machine::Unmount(char drive) {
  const char d = UpperAsciiChar(drive);
  drives_.erase(d);
  current_dir_.erase(d);
  current_host_.erase(d);
}

std::shared_ptr<Drive> Machine::DriveOn(char drive) const {
  const auto it = drives_.find(UpperAsciiChar(drive));
  return it == drives_.end() ? nullptr : it->second;
}

#if QUILLDEX_FAULT_LAYER
Error Machine::CheckHook(IoOp op, const std::string& host_path) const {
  return io_hook_ ? io_hook_(op, host_path) : kOk;
}

Error Machine::Report(Drive& drive, IoOp op, const DrivePath& path, const std::string& name) const {
  if (const Error e = CheckHook(op, name); e != kOk) return e;
  return drive.Admit(op, path);
}

namespace internal {
Error FileChannel::Report(IoOp op) const {
  return machine->Report(*drive, op, path, name);
}
}  // namespace internal
#endif

bool Machine::DriveExists(char drive) const {
  return drives_.contains(UpperAsciiChar(drive));
}

std::optional<std::string> Machine::DriveRoot(char drive) const {
  const auto it = drives_.find(UpperAsciiChar(drive));
  if (it == drives_.end()) return std::nullopt;
  return it->second->HostRoot();
}

char Machine::CurrentDrive() const {
  return current_drive_;
}

Error Machine::Resolve(std::string_view dos_path, bool for_create, Resolved& out) const {
  if (dos_path.empty()) return kFileNotFound;
  const DosParts parts = SplitDosPath(dos_path, current_drive_);
  const auto drive = drives_.find(parts.drive);
  if (drive == drives_.end()) return kPathNotFound;

  std::vector<std::pair<std::string, bool>> items;
  items.reserve(parts.components.size() +
                (parts.absolute ? 0 : current_host_.at(parts.drive).size()));
  if (!parts.absolute) {
    for (const std::string& name : current_host_.at(parts.drive)) items.emplace_back(name, true);
  }
  if (const Error e = FoldComponents(parts, items); e != kOk) return e;

  out = Resolved();
  out.letter = parts.drive;
  out.drive = drive->second;
  out.path.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& [name, is_host_name] = items[i];
    if (is_host_name) {
      out.path.push_back(name);
      continue;
    }
    Lookup found = LookUpName(*out.drive, out.path, name, i + 1 == items.size(), for_create);
    if (found.error != kOk) return found.error;
    out.path.push_back(std::move(found.name));
    out.last_missing = found.missing;
  }
  out.host = out.drive->NameOf(out.path);
  return kOk;
}

Result<std::string> Machine::HostPath(std::string_view dos_path, bool for_create) const {
  Resolved r;
  if (const Error e = Resolve(dos_path, for_create, r); e != kOk) return {{}, e};
  return {r.host, kOk};
}

Result<std::string> Machine::FullPath(std::string_view dos_path) const {
  const DosParts parts = SplitDosPath(dos_path, current_drive_);
  std::vector<std::pair<std::string, bool>> items;
  if (!parts.absolute) {
    const auto cur = current_dir_.find(parts.drive);
    if (cur != current_dir_.end()) {
      const DosParts base = SplitDosPath(cur->second, parts.drive);
      for (std::string_view c : base.components) items.emplace_back(std::string(c), true);
    }
  }
  if (const Error e = FoldComponents(parts, items); e != kOk) return {{}, e};
  std::string out = std::string(1, parts.drive) + ":\\";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += '\\';
    out += UpperAscii(items[i].first);
  }
  return {out, kOk};
}

Result<std::string> Machine::DosPathOfHost(std::string_view host_path) const {
  const std::string path = NormalizeHostPath(host_path, host_.working_directory);
  char drive = 0;
  std::string_view best_rest;
  size_t best_length = 0;
  for (const auto& [letter, mounted] : drives_) {
    const std::optional<std::string> root = mounted->HostRoot();
    if (!root) continue;
    std::string_view rest;
    if (!internal::HostPathWithin(path, *root, &rest)) continue;
    if (drive != 0 && root->size() <= best_length) continue;
    drive = letter;
    best_length = root->size();
    best_rest = rest;
  }
  if (drive == 0) return {{}, kPathNotFound};
  return {std::string(1, drive) + ":" + DosFormOfNames(internal::SplitHostPath(best_rest)), kOk};
}

std::string Machine::ArgumentToDos(std::string_view argument) const {
  const bool host_form = argument.find('/', 1) != std::string_view::npos ||
                         argument.starts_with("./") || argument.starts_with("../") ||
                         argument.starts_with("~/");
  if (!host_form) return std::string(argument);
  std::string path(argument);
  if (argument.starts_with("~/")) {
    const std::string* home = Find(host_.variables, "HOME");
    if (home == nullptr) return std::string(argument);
    path = *home + path.substr(1);
  }
  Result<std::string> dos_form = DosPathOfHost(path);
  if (!dos_form.ok()) return std::string(argument);
  // "dir/" names a directory: keep the trailing separator as '\'.
  if (argument.back() == '/' && dos_form.value.back() != '\\') dos_form.value += '\\';
  return dos_form.value;
}

std::string Machine::DosArgument(std::string_view utf8_argument) const {
  std::string converted = ArgumentToDos(utf8_argument);
  if (converted != utf8_argument) return converted;  // a host path, now in DOS form
  return Utf8ToCp437(utf8_argument);
}

Result<std::string> Machine::CurrentDirectory(char drive) const {
  const char d = drive == 0 ? current_drive_ : UpperAsciiChar(drive);
  if (!drives_.contains(d)) return {{}, kInvalidDrive};
  return {std::string(1, d) + ":" + current_dir_.at(d), kOk};
}

Error Machine::SetCurrentDrive(char drive) {
  const char d = UpperAsciiChar(drive);
  const auto mounted = drives_.find(d);
  if (mounted == drives_.end()) return kInvalidDrive;
  const std::optional<std::string> root = mounted->second->HostRoot();
  if (!root) {
    if (const Error e = mounted->second->CanEnter(current_host_.at(d)); e != kOk) return e;
    current_drive_ = d;
    return kOk;
  }
  struct stat st;
  if (stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kInvalidDrive;
  const std::string host = HostPathOf(*root, current_host_.at(d));
  if (chdir(host.c_str()) != 0) {
    return errno == ENOENT ? kPathNotFound : FromErrno(errno, kPathNotFound);
  }
  host_.working_directory = host;
  current_drive_ = d;
  return kOk;
}

Error Machine::ChangeDirectory(std::string_view dos_path) {
  if (dos_path.empty()) return kPathNotFound;
  const DosParts parts = SplitDosPath(dos_path, current_drive_);
  if (!drives_.contains(parts.drive)) return kInvalidDrive;
  if (parts.has_drive && parts.rest.empty()) return kOk;  // "D:" alone names the drive only
  Resolved r;
  if (const Error e = Resolve(dos_path, false, r); e != kOk) {
    return e == kFileNotFound ? kPathNotFound : e;
  }
  if (const Error e = Report(*r.drive, IoOp::ChangeDir, r.path, r.host); e != kOk) return e;
  if (const Error e = r.drive->CanEnter(r.path); e != kOk) return e;
  if (r.letter == current_drive_ && r.drive->HostRoot()) {
    if (chdir(r.host.c_str()) != 0) return FromErrno(errno, kPathNotFound);
    host_.working_directory = r.host;
  }
  current_host_[r.letter] = r.path;
  current_dir_[r.letter] = DosFormOfNames(r.path);
  return kOk;
}

Error Machine::MakeDirectory(std::string_view dos_path) {
  Resolved r;
  if (const Error e = Resolve(dos_path, true, r); e != kOk) return e;
  if (!r.last_missing) return kAccessDenied;  // it exists already
  if (const Error e = Report(*r.drive, IoOp::MakeDir, r.path, r.host); e != kOk) return e;
  return r.drive->MakeDirectory(r.path);
}

Result<uint64_t> Machine::FreeSpace(char drive) const {
  const auto mounted = drives_.find(drive == 0 ? current_drive_ : UpperAsciiChar(drive));
  if (mounted == drives_.end()) return {0, kInvalidDrive};
  return mounted->second->FreeSpace();
}

}  // namespace dos
