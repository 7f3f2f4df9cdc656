// A drive that is a host directory: what the suite runs on. Symbolic links are followed as
// the host follows them; every failing host call gives the DOS error of its errno through the
// one table in errors.cpp (with the fallback drive.h names for each call). Files are opened
// close-on-exec, so that no child program inherits them, and a directory never opens as a file.
// Locks are flock(2) locks: the kernel keeps them, so they exclude every other holder, in
// this process or another, and die with the process that holds them.
//
// The names of a directory (the case-insensitive lookup's scan) are read once per change of
// the directory: they are kept with the directory's identity and change times, and read again
// when those differ. A directory changed within the clock tick of its reading is read again
// each time until it is older, since a second change in the same tick may keep its times.
#pragma once

#include <memory>
#include <string>

#include "platform/dos/drive.h"

namespace dos {

class HostDrive : public Drive {
 public:
  // root: an absolute host path, normalised ("/", or without a trailing '/').
  explicit HostDrive(std::string root);
  ~HostDrive() override;
  const std::string& root() const { return root_; }

  std::string NameOf(const DrivePath& path) const override;
  std::optional<std::string> HostRoot() const override { return root_; }
  Result<uint64_t> FreeSpace() const override;  // of the root's file system

  Error Probe(const DrivePath& path) const override;
  Result<std::vector<std::string>> ListNames(const DrivePath& directory) const override;
  Result<EntryInfo> Describe(const DrivePath& path) const override;

  Result<std::unique_ptr<DriveFile>> Open(const DrivePath& path, OpenMode mode) override;
  Result<std::unique_ptr<DriveFile>> Create(const DrivePath& path, OpenMode mode) override;
  Result<std::unique_ptr<DriveFile>> CreateKeeping(const DrivePath& path, OpenMode mode) override;
  bool CanRead(const DrivePath& path) const override;
  Error Erase(const DrivePath& path) override;
  Error Rename(const DrivePath& from, const DrivePath& to) override;
  Error Replace(const DrivePath& from, const DrivePath& to) override;
  Error SyncDirectory(const DrivePath& directory) override;
  Error MakeDirectory(const DrivePath& path) override;
  Error CanEnter(const DrivePath& path) const override;
  Result<std::unique_ptr<DriveLock>> Lock(const DrivePath& path, bool wait) override;

  // How many times the names of a directory were read from the host (for tests).
  int directory_reads() const;

  struct NameCache;  // host_drive.cpp

 private:
  std::string root_;
  std::unique_ptr<NameCache> names_;
};

}  // namespace dos
