// Files by name: existence, erase, rename, and directory listings with DOS wildcards.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"
#include "platform/dos/private/wildcard.h"

namespace dos {

bool Machine::Exists(std::string_view dos_path) const {
  Resolved r;
  if (Resolve(dos_path, false, r) != kOk) return false;
  if (CheckHook(IoOp::Open, r.host) != kOk) return false;
  const int fd = open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return regular;
}

Error Machine::Erase(std::string_view dos_path) {
  Resolved r;
  if (const Error e = Resolve(dos_path, false, r); e != kOk) return e;
  if (const Error e = CheckHook(IoOp::Erase, r.host); e != kOk) return e;
  struct stat st;
  if (lstat(r.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (unlink(r.host.c_str()) != 0) return FromErrno(errno, kAccessDenied);
  return kOk;
}

Error Machine::Rename(std::string_view from, std::string_view to) {
  Resolved source, target;
  if (const Error e = Resolve(from, false, source); e != kOk) return e;
  if (const Error e = Resolve(to, true, target); e != kOk) return e;
  if (source.drive != target.drive) return kNotSameDevice;
  if (!target.last_missing) return kAccessDenied;  // the new name is taken
  if (const Error e = CheckHook(IoOp::Rename, source.host); e != kOk) return e;
  // Never replace a file that appeared meanwhile; fall back where the file system lacks it.
  int rc =
      renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, target.host.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
    rc = std::rename(source.host.c_str(), target.host.c_str());
  }
  return rc == 0 ? kOk : FromErrno(errno, kAccessDenied);
}

Result<std::vector<DirEntry>> Machine::List(std::string_view dos_pattern) const {
  // Split "D:\DIR\PATTERN" into the directory and the name pattern.
  std::string_view dir = ".";
  std::string_view pattern = dos_pattern;
  const size_t slash = dos_pattern.rfind('\\');
  if (slash != std::string_view::npos) {
    dir = dos_pattern.substr(0, slash + 1);
    pattern = dos_pattern.substr(slash + 1);
  } else if (dos_pattern.size() >= 2 && dos_pattern[1] == ':') {
    dir = dos_pattern.substr(0, 2);
    pattern = dos_pattern.substr(2);
  }
  if (pattern.empty()) pattern = "*.*";
  if (pattern.find('\0') != std::string_view::npos) return {{}, kPathNotFound};

  Resolved r;
  if (const Error e = Resolve(dir, false, r); e != kOk) {
    return {{}, e == kFileNotFound ? kPathNotFound : e};
  }
  if (const Error e = CheckHook(IoOp::Open, r.host); e != kOk) return {{}, e};
  DIR* d = opendir(r.host.c_str());
  if (d == nullptr) {
    const int e = errno;
    return {{}, (e == ENOENT || e == ENOTDIR) ? kPathNotFound : FromErrno(e, kAccessDenied)};
  }
  const std::string upper_pattern = internal::UpperAscii(pattern);
  // Host names that differ only in case share one DOS name; keep the one a lookup of that
  // name finds (the exact name, else the first in byte order).
  struct Found {
    DirEntry entry;
    std::string host_name;
  };
  std::vector<Found> found;
  while (const dirent* e = readdir(d)) {
    const std::string host_name = e->d_name;
    if (host_name == "." || host_name == "..") continue;
    std::string name = internal::UpperAscii(Utf8ToCp437(host_name));
    if (!internal::WildcardMatches(name, upper_pattern)) continue;
    Found f{DirEntry{std::move(name), false, 0}, host_name};
    struct stat st;
    const std::string path = internal::JoinHost(r.host, host_name);
    if (stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0) {
      f.entry.is_directory = S_ISDIR(st.st_mode);
      f.entry.size_bytes = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    }
    found.push_back(std::move(f));
  }
  closedir(d);
  const auto preferred = [](const Found& a, const Found& b) {
    if (a.entry.name != b.entry.name) return a.entry.name < b.entry.name;
    const bool a_exact = Cp437ToUtf8(a.entry.name) == a.host_name;
    const bool b_exact = Cp437ToUtf8(b.entry.name) == b.host_name;
    if (a_exact != b_exact) return a_exact;
    return a.host_name < b.host_name;
  };
  std::sort(found.begin(), found.end(), preferred);
  std::vector<DirEntry> entries;
  for (Found& f : found) {
    if (!entries.empty() && entries.back().name == f.entry.name) continue;
    entries.push_back(std::move(f.entry));
  }
  return {std::move(entries), kOk};
}

}  // namespace dos
