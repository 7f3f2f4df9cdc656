// The prefix C:\QUILLDEX\: the DOS names of the suite's programs and data files as symbolic
// links to the host files, remade at every start so that they follow a rebuilt tree.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"

namespace dos {
namespace {

struct PrefixLink {
  const char* dos_name;
  bool in_bin;  // else in the data directory
  const char* host_name;
};

constexpr PrefixLink kLinks[] = {
    {"QUILLDEX.EXE", true, "quilldex"},
    {"QDMAIN.EXE", true, "qdmain"},
    {"QDINI.EXE", true, "qdini"},
    {"QDTRIM.EXE", true, "qdtrim"},
    {"QDRESET.EXE", true, "qdreset"},
    {"QDRESTOR.EXE", true, "qdrestor"},
    {"YNQUERY.EXE", true, "ynquery"},
    {"COMMAND.COM", true, "command"},
    {"PKZIP.EXE", true, "pkzip"},
    {"PKUNZIP.EXE", true, "pkunzip"},
    {"QDSORT.EXE", true, "qdsort"},
    {"QDVIEW.COM", true, "qdview"},
    {"QUILLDEX.HLP", false, "QUILLDEX.HLP"},
    {"QUILLDEX.DOC", false, "QUILLDEX.DOC"},
    {"QDZIPBAK.BAT", false, "QDZIPBAK.BAT"},
};

// mkdir -p for a normalized absolute host path.
Error MakeHostDirectories(const std::string& path) {
  std::string so_far;
  for (const std::string& part : internal::SplitHostPath(path)) {
    so_far += "/" + part;
    if (mkdir(so_far.c_str(), 0777) != 0 && errno != EEXIST) {
      return FromErrno(errno, kAccessDenied);
    }
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  return kOk;
}

// Points link_path at target, replacing what is there unless it already points there.
Error MakeLink(const std::string& link_path, const std::string& target) {
  struct stat st;
  if (lstat(link_path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return kAccessDenied;
    if (S_ISLNK(st.st_mode)) {
      std::string current(static_cast<size_t>(st.st_size) + 1, '\0');
      const ssize_t n = readlink(link_path.c_str(), current.data(), current.size());
      if (n >= 0 && static_cast<size_t>(n) == target.size() &&
          current.compare(0, target.size(), target) == 0) {
        return kOk;
      }
    }
  }
  // Make the new link beside it and rename it over the old one: never a moment without it.
  const std::string temporary = link_path + ".new-" + std::to_string(getpid());
  unlink(temporary.c_str());
  if (symlink(target.c_str(), temporary.c_str()) != 0) return FromErrno(errno, kAccessDenied);
  if (std::rename(temporary.c_str(), link_path.c_str()) != 0) {
    const Error e = FromErrno(errno, kAccessDenied);
    unlink(temporary.c_str());
    return e;
  }
  return kOk;
}

}  // namespace

SuiteLayout FindSuiteLayout(const std::string& program_directory) {
  SuiteLayout layout;
  const std::string bin = internal::NormalizeHostPath(program_directory, "/");
  const std::string above = bin == "/" ? "" : bin.substr(0, bin.rfind('/'));
  struct stat st;
  const std::string share = above + "/share/quilldex";
  layout.installed = stat(share.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  layout.bin_dir = bin;
  layout.lib_dir = layout.installed ? above + "/lib/quilldex" : bin;
  layout.data_dir = layout.installed ? share : above + "/data";
  return layout;
}

Error Machine::SetUpPrefix(const std::string& bin_dir, const std::string& data_dir) {
  return SetUpPrefix(bin_dir, bin_dir, data_dir);
}

Error Machine::SetUpPrefix(const std::string& bin_dir, const std::string& lib_dir,
                           const std::string& data_dir) {
  const auto drive = drives_.find('C');
  if (drive == drives_.end()) return kInvalidDrive;
  const std::optional<std::string> root = drive->second->HostRoot();
  if (!root) return kAccessDenied;  // links can only be made in a host directory
  if (const Error e = MakeHostDirectories(*root); e != kOk) return e;
  Resolved prefix;
  if (const Error e = Resolve("C:\\QUILLDEX", true, prefix); e != kOk) return e;
  if (prefix.last_missing && mkdir(prefix.host.c_str(), 0777) != 0 && errno != EEXIST) {
    return FromErrno(errno, kAccessDenied);
  }
  struct stat st;
  if (stat(prefix.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;

  const std::string bin = internal::NormalizeHostPath(bin_dir, host_.working_directory);
  const std::string lib = internal::NormalizeHostPath(lib_dir, host_.working_directory);
  const std::string data = internal::NormalizeHostPath(data_dir, host_.working_directory);
  Error first_failure = kOk;
  for (const PrefixLink& link : kLinks) {
    std::string target = internal::JoinHost(link.in_bin ? bin : data, link.host_name);
    if (link.in_bin && lib != bin && access(target.c_str(), F_OK) != 0) {
      target = internal::JoinHost(lib, link.host_name);
    }
    const Error e = MakeLink(internal::JoinHost(prefix.host, link.dos_name), target);
    if (e != kOk && first_failure == kOk) first_failure = e;
  }
  return first_failure;
}

}  // namespace dos
