// Host file calls shared by File and TextFile: open with DOS's rules, full reads and writes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos/errors.h"

namespace dos::internal {

struct OpenResult {
  int fd = -1;
  Error error = kOk;
};
// open(2) that refuses directories (kAccessDenied, as DOS does) and maps errno.
OpenResult OpenHostFile(const std::string& host_path, int flags, int mode);

struct IoResult {
  size_t bytes = 0;
  Error error = kOk;
};
// Reads until size bytes or the end of the file (retrying interrupted and partial reads).
IoResult ReadFully(int fd, void* data, size_t size);
// Writes all bytes; a write that stops short (disk full) gives kDiskWrite.
Error WriteFully(int fd, const void* data, size_t size);

}  // namespace dos::internal
