// FileLock: the lock of a file or directory taken from its drive.
#include "platform/dos/file_lock.h"

#include "platform/dos/private/resolve.h"

namespace dos {

FileLock::~FileLock() = default;
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock& FileLock::operator=(FileLock&& other) noexcept = default;

void FileLock::Release() {
  lock_.reset();
}

Error FileLock::TryLockFile(Machine& dos, std::string_view dos_path) {
  Machine::Resolved r;
  if (const Error e = dos.Resolve(dos_path, false, r); e != kOk) return e;
  // A path that does not resolve leaves the old lock held; a failure after this point leaves none.
  // Letting go first also allows the same file to be locked again, which would otherwise collide
  // with our own lock.
  Release();
  if (const Error e = dos.Report(*r.drive, IoOp::Lock, r.path, r.host); e != kOk) return e;
  Result<std::unique_ptr<DriveLock>> taken = r.drive->Lock(r.path, /*wait=*/false);
  if (!taken.ok()) return taken.error;
  lock_ = std::move(taken.value);
  return kOk;
}

Error FileLock::LockDirectoryOf(Machine& dos, std::string_view dos_path) {
  Machine::Resolved r;
  if (const Error e = dos.Resolve(dos_path, /*for_create=*/true, r); e != kOk) return e;
  Release();
  DrivePath directory = r.path;
  // {"DIR", "A.DAT"} becomes {"DIR"}. The root has an empty path and stands for itself.
  if (!directory.empty()) directory.pop_back();
#if QUILLDEX_FAULT_LAYER
  const std::string name = r.drive->NameOf(directory);
  if (const Error e = dos.Report(*r.drive, IoOp::Lock, directory, name); e != kOk) return e;
#endif
  // This waits without limit, so a lock of our own on the same directory must be gone by now.
  Result<std::unique_ptr<DriveLock>> taken = r.drive->Lock(directory, /*wait=*/true);
  if (!taken.ok()) return taken.error;
  lock_ = std::move(taken.value);
  return kOk;
}

}  // namespace dos
