// The one table from host errno values to DOS error codes.
#include "platform/dos/errors.h"

#include <cerrno>

namespace dos {

Error FromErrno(int host_errno, Error fallback) {
  switch (host_errno) {
    case 0:
      return fallback;  // a call that failed without saying why
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY:
    case EBUSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
    case EAGAIN:
      return kOutOfMemory;
    case E2BIG:
      return kBadEnvironment;
    case ENOEXEC:
      return kBadFormat;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWrite;
    default:
      return fallback;
  }
}

}  // namespace dos
