// Locks between the programs of the suite on one machine, kept by the host kernel.
//
// A lock is held by the process that took it until it is released, the FileLock is destroyed
// or the process ends, however it ends: a program killed mid-run leaves no lock behind. That is
// what tells a Database claimed by a running program from a claim left by one that crashed.
// Locks are never passed on to child programs. Two FileLocks on one file exclude each other
// even inside one process. (On a memory drive, which only one process sees, they exclude each
// other within the process.)
#pragma once

#include <memory>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&&) noexcept;
  FileLock& operator=(FileLock&&) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the exclusive lock of an existing file without waiting: kLockViolation when another
  // holder has it, the DOS error of the open otherwise. A lock already held is released first.
  // Reported to the I/O hook as IoOp::Lock with the file's host path.
  Error TryLockFile(Machine& dos, std::string_view dos_path);
  // Takes the exclusive lock of the directory that holds dos_path (the file itself need not
  // exist), waiting while another holder has it. For short sections only: a holder must never
  // wait for anything but the disk while it holds it. Reported as IoOp::Lock with the
  // directory's host path.
  Error LockDirectoryOf(Machine& dos, std::string_view dos_path);
  void Release();
  bool held() const { return lock_ != nullptr; }

 private:
  std::unique_ptr<DriveLock> lock_;
};

}  // namespace dos
