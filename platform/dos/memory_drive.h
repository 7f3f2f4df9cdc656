// A drive whose files and directories are held in memory, for fast exact tests.
//
// It behaves as a host directory on Linux would, owned by the user, with the same DOS error
// for the same situation: names are case-sensitive underneath (the Machine's lookup folds
// case), a name longer than 255 bytes or a path longer than 4095 is kPathNotFound, opening a
// directory is kAccessDenied, an erased file stays readable and writable through the files
// still open on it, and two open files of one name share its bytes, each with its own
// position. It has no symbolic links and no permissions. Its capacity is fixed: a write that
// does not fit writes what fits and fails with kDiskWrite, and FreeSpace is what is left.
// Locks exclude each other within the process (threads waiting for a directory lock wake
// when it is released). Programs cannot be run from it (it has no host file to execute).
// Safe to use from several threads; a Machine copied or rebuilt over the same MemoryDrive
// sees the same files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/drive.h"

namespace dos {

class MemoryDrive : public Drive {
 public:
  static constexpr uint64_t kDefaultCapacityBytes = uint64_t{256} << 20;
  explicit MemoryDrive(uint64_t capacity_bytes = kDefaultCapacityBytes);
  ~MemoryDrive() override;

  // Test set-up and inspection, by paths below the root with '/' between names, as stored
  // ("DATA/MyDb.QDL"): PutFile makes the directories on the way and replaces a file.
  void MakeDirectories(std::string_view path);
  void PutFile(std::string_view path, std::string_view bytes);
  std::optional<std::string> FileContents(std::string_view path) const;  // none: not a file
  bool Contains(std::string_view path) const;                            // file or directory

  // "memory<N>:/DIR/NAME", N telling this drive from every other memory drive.
  std::string NameOf(const DrivePath& path) const override;
  Result<uint64_t> FreeSpace() const override;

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
  Error MakeDirectory(const DrivePath& path) override;
  Error CanEnter(const DrivePath& path) const override;
  Result<std::unique_ptr<DriveLock>> Lock(const DrivePath& path, bool wait) override;

  struct State;  // memory_drive.cpp

 private:
  Result<std::unique_ptr<DriveFile>> MakeFile(const DrivePath& path, OpenMode mode, bool keep);
  std::shared_ptr<State> state_;  // shared with the open files and held locks
};

}  // namespace dos
