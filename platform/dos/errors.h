// DOS error codes, as the file and process services report them.
// 0 means success. The numbers are DOS's (and its run-time library's for 100-106).
#pragma once

namespace dos {

using Error = int;

inline constexpr Error kOk = 0;
inline constexpr Error kInvalidFunction = 1;
inline constexpr Error kFileNotFound = 2;
inline constexpr Error kPathNotFound = 3;
inline constexpr Error kTooManyOpenFiles = 4;
inline constexpr Error kAccessDenied = 5;
inline constexpr Error kInvalidHandle = 6;
inline constexpr Error kOutOfMemory = 8;
inline constexpr Error kBadEnvironment = 10;
inline constexpr Error kBadFormat = 11;
inline constexpr Error kInvalidAccess = 12;
inline constexpr Error kInvalidDrive = 15;
inline constexpr Error kRemoveCurrentDir = 16;
inline constexpr Error kNotSameDevice = 17;
inline constexpr Error kNoMoreFiles = 18;
inline constexpr Error kNotReady = 21;       // drive not ready: gone, as after a power cut
inline constexpr Error kLockViolation = 33;  // locked by another holder (file_lock.h)
inline constexpr Error kDiskRead = 100;      // read past the end or a failed read
inline constexpr Error kDiskWrite = 101;     // disk full or a failed write
inline constexpr Error kFileNotOpen = 103;
inline constexpr Error kNotOpenForInput = 104;
inline constexpr Error kNotOpenForOutput = 105;

// The one errno -> DOS error table (errors.cpp):
//   ENOENT 2; ENOTDIR, ENAMETOOLONG, ELOOP 3; EMFILE, ENFILE 4;
//   EACCES, EPERM, EROFS, EISDIR, EEXIST, ENOTEMPTY, ETXTBSY, EBUSY 5; EBADF 6;
//   ENOMEM, EAGAIN 8; E2BIG 10; ENOEXEC 11; EXDEV 17; ENOSPC, EDQUOT, EFBIG 101.
// An errno it does not know (EIO, EINVAL, ...) and errno 0 become `fallback`: the caller says
// which, kAccessDenied for calls that change files, kDiskRead / kDiskWrite for reads / writes.
// A missing directory on the way to a file is found by the path resolution itself and
// reported as kPathNotFound before any host call can say ENOENT.
Error FromErrno(int host_errno, Error fallback);

// A value, or the DOS error that kept it from being had.
template <class T>
struct Result {
  T value{};
  Error error = kOk;
  bool ok() const { return error == kOk; }
};

}  // namespace dos
