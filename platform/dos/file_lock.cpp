// FileLock on flock(2): the lock belongs to the open file description, so it dies with the
// process and two descriptors of one file exclude each other; O_CLOEXEC keeps it from
// children, which would otherwise hold it on after we let go.
#include "platform/dos/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

FileLock::~FileLock() {
  Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor of the description releases the lock
  fd_ = -1;
}

Error FileLock::Take(Machine& dos, const std::string& host_path, bool wait) {
  Release();
  if (const Error e = dos.CheckHook(IoOp::Lock, host_path); e != kOk) return e;
  const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, kAccessDenied);
  int result;
  do {
    result = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int host_errno = errno;
    close(fd);
    return host_errno == EWOULDBLOCK ? kLockViolation : FromErrno(host_errno, kAccessDenied);
  }
  fd_ = fd;
  return kOk;
}

Error FileLock::TryLockFile(Machine& dos, std::string_view dos_path) {
  const Result<std::string> host = dos.HostPath(dos_path);
  if (!host.ok()) return host.error;
  return Take(dos, host.value, /*wait=*/false);
}

Error FileLock::LockDirectoryOf(Machine& dos, std::string_view dos_path) {
  const Result<std::string> host = dos.HostPath(dos_path, /*for_create=*/true);
  if (!host.ok()) return host.error;
  const std::size_t slash = host.value.rfind('/');
  const std::string directory = slash == 0 ? "/" : host.value.substr(0, slash);
  return Take(dos, directory, /*wait=*/true);
}

}  // namespace dos
