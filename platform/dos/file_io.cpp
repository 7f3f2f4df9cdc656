/*
 * Turns a DOS path into an open host descriptor and moves whole buffers through one. OpenFile
 * resolves the path and lets the I/O hook refuse the operation before the host file is touched, so
 * a refused open neither creates nor truncates anything. The transfer loops carry on after a
 * partial transfer or a signal, and failures leave here as DOS errors.
 */
#include "platform/dos/private/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"

namespace dos {

Error Machine::OpenFile(std::string_view dos_path, bool for_create, IoOp op, int flags, int& fd,
                        std::string& host_path) {
  Resolved r;
  if (const Error e = Resolve(dos_path, for_create, r); e != kOk) return e;
  if (const Error e = CheckHook(op, r.host); e != kOk) return e;
  const internal::OpenResult opened =
      internal::OpenHostFile(r.host, flags | O_CLOEXEC, (flags & O_CREAT) ? 0666 : 0);
  if (opened.error != kOk) return opened.error;
  // The outputs are set only on success, and the caller then has the descriptor to close.
  fd = opened.fd;
  host_path = r.host;
  return kOk;
}

namespace internal {

OpenResult OpenHostFile(const std::string& host_path, int flags, int mode) {
  const int fd = open(host_path.c_str(), flags, mode);
  if (fd < 0) return {-1, FromErrno(errno, kAccessDenied)};
  // The host lets a directory be opened read-only, so the type is checked on the descriptor
  // already held.
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return {-1, kAccessDenied};
  }
  return {fd, kOk};
}

IoResult ReadFully(int fd, void* data, size_t size) {
  IoResult result;
  auto* bytes = static_cast<char*>(data);
  while (result.bytes < size) {
    const ssize_t n = read(fd, bytes + result.bytes, size - result.bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = FromErrno(errno, kDiskRead);
      break;
    }
    // End of file is no error: the caller sees fewer bytes than it asked for.
    if (n == 0) break;
    result.bytes += static_cast<size_t>(n);
  }
  return result;
}

Error WriteFully(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, kDiskWrite);
    // Without this a write that makes no progress would loop for ever.
    if (n == 0) return kDiskWrite;
    done += static_cast<size_t>(n);
  }
  return kOk;
}

}  // namespace internal
}  // namespace dos
