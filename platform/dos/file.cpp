// DOS files of fixed-size records.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/private/file_io.h"
#include "platform/dos/private/resolve.h"

namespace dos {

File::~File() {
  if (fd_ >= 0) close(fd_);
}

File::File(File&& other) noexcept {
  *this = std::move(other);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    dos_ = other.dos_;
    host_path_ = std::move(other.host_path_);
    fd_ = other.fd_;
    record_size_ = other.record_size_;
    mode_ = other.mode_;
    other.fd_ = -1;
  }
  return *this;
}

// Opening again closes what was open; a close refused by the hook still lets the descriptor go.
void File::ReleaseOpenFile() {
  if (fd_ < 0) return;
  Close();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

Error File::Open(Machine& dos, std::string_view dos_path, uint32_t record_size, Mode mode) {
  ReleaseOpenFile();
  if (record_size == 0) return kInvalidAccess;
  const int flags = mode == Mode::Read ? O_RDONLY : mode == Mode::Write ? O_WRONLY : O_RDWR;
  if (const Error e = dos.OpenFile(dos_path, false, IoOp::Open, flags, fd_, host_path_); e != kOk) {
    return e;
  }
  dos_ = &dos;
  record_size_ = record_size;
  mode_ = mode;
  return kOk;
}

Error File::Create(Machine& dos, std::string_view dos_path, uint32_t record_size) {
  ReleaseOpenFile();
  if (record_size == 0) return kInvalidAccess;
  if (const Error e =
          dos.OpenFile(dos_path, true, IoOp::Create, O_RDWR | O_CREAT | O_TRUNC, fd_, host_path_);
      e != kOk) {
    return e;
  }
  dos_ = &dos;
  record_size_ = record_size;
  mode_ = Mode::ReadWrite;
  return kOk;
}

Error File::Seek(uint32_t record) {
  if (fd_ < 0) return kFileNotOpen;
  if (const Error e = internal::Hook(dos_, IoOp::Seek, host_path_); e != kOk) return e;
  const off_t offset = static_cast<off_t>(record) * record_size_;
  if (lseek(fd_, offset, SEEK_SET) < 0) return FromErrno(errno, kDiskRead);
  return kOk;
}

Error File::Read(std::span<uint8_t> record) {
  if (fd_ < 0) return kFileNotOpen;
  if (mode_ == Mode::Write) return kNotOpenForInput;
  if (const Error e = internal::Hook(dos_, IoOp::Read, host_path_); e != kOk) return e;
  const off_t start = lseek(fd_, 0, SEEK_CUR);
  const internal::IoResult got = internal::ReadFully(fd_, record.data(), record.size());
  if (got.error != kOk) return got.error;
  if (got.bytes < record.size()) {
    // A record cut short by the end of the file: the position stays at its start.
    if (start >= 0) lseek(fd_, start, SEEK_SET);
    return kDiskRead;
  }
  return kOk;
}

Error File::Write(std::span<const uint8_t> record) {
  if (fd_ < 0) return kFileNotOpen;
  if (mode_ == Mode::Read) return kNotOpenForOutput;
  if (const Error e = internal::Hook(dos_, IoOp::Write, host_path_); e != kOk) return e;
  return internal::WriteFully(fd_, record.data(), record.size());
}

Result<uint64_t> File::SizeInBytes() {
  if (fd_ < 0) return {0, kFileNotOpen};
  if (const Error e = internal::Hook(dos_, IoOp::Size, host_path_); e != kOk) return {0, e};
  struct stat st;
  if (fstat(fd_, &st) != 0) return {0, FromErrno(errno, kDiskRead)};
  return {static_cast<uint64_t>(st.st_size), kOk};
}

Result<uint32_t> File::SizeInRecords() {
  const Result<uint64_t> bytes = SizeInBytes();
  if (!bytes.ok()) return {0, bytes.error};
  const uint64_t records = bytes.value / record_size_;
  return {records > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(records), kOk};
}

Error File::Truncate() {
  if (fd_ < 0) return kFileNotOpen;
  if (mode_ == Mode::Read) return kNotOpenForOutput;
  if (const Error e = internal::Hook(dos_, IoOp::Write, host_path_); e != kOk) return e;
  const off_t here = lseek(fd_, 0, SEEK_CUR);
  if (here < 0 || ftruncate(fd_, here) != 0) return FromErrno(errno, kDiskWrite);
  return kOk;
}

Error File::Close() {
  if (fd_ < 0) return kFileNotOpen;
  if (const Error e = internal::Hook(dos_, IoOp::Close, host_path_); e != kOk) return e;
  const int rc = close(fd_);
  fd_ = -1;
  return rc == 0 ? kOk : FromErrno(errno, kDiskWrite);
}

}  // namespace dos
