// DOS text files, line by line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/private/file_io.h"
#include "platform/dos/private/resolve.h"

namespace dos {
namespace {
constexpr char kEndOfFile = 0x1A;  // ^Z
constexpr size_t kReadChunkBytes = 4096;
}  // namespace

TextFile::~TextFile() {
  if (fd_ >= 0) close(fd_);
}

TextFile::TextFile(TextFile&& other) noexcept {
  *this = std::move(other);
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    dos_ = other.dos_;
    host_path_ = std::move(other.host_path_);
    fd_ = other.fd_;
    writing_ = other.writing_;
    buffer_ = std::move(other.buffer_);
    buffer_pos_ = other.buffer_pos_;
    eof_ = other.eof_;
    other.fd_ = -1;
  }
  return *this;
}

bool TextFile::is_open() const {
  return fd_ >= 0;
}

Error TextFile::OpenRead(Machine& dos, std::string_view dos_path) {
  if (fd_ >= 0) Close();
  Machine::Resolved r;
  if (const Error e = dos.Resolve(dos_path, false, r); e != kOk) return e;
  if (const Error e = dos.CheckHook(IoOp::Open, r.host); e != kOk) return e;
  const internal::OpenResult opened = internal::OpenHostFile(r.host, O_RDONLY | O_CLOEXEC, 0);
  if (opened.error != kOk) return opened.error;
  *this = TextFile();
  dos_ = &dos;
  host_path_ = r.host;
  fd_ = opened.fd;
  return kOk;
}

Error TextFile::Create(Machine& dos, std::string_view dos_path) {
  if (fd_ >= 0) Close();
  Machine::Resolved r;
  if (const Error e = dos.Resolve(dos_path, true, r); e != kOk) return e;
  if (const Error e = dos.CheckHook(IoOp::Create, r.host); e != kOk) return e;
  const internal::OpenResult opened =
      internal::OpenHostFile(r.host, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (opened.error != kOk) return opened.error;
  *this = TextFile();
  dos_ = &dos;
  host_path_ = r.host;
  fd_ = opened.fd;
  writing_ = true;
  return kOk;
}

Error TextFile::Append(Machine& dos, std::string_view dos_path) {
  if (fd_ >= 0) Close();
  Machine::Resolved r;
  if (const Error e = dos.Resolve(dos_path, false, r); e != kOk) return e;
  if (const Error e = dos.CheckHook(IoOp::Open, r.host); e != kOk) return e;
  const internal::OpenResult opened = internal::OpenHostFile(r.host, O_RDWR | O_CLOEXEC, 0);
  if (opened.error != kOk) return opened.error;
  // Text written after a closing ^Z would never be read: drop the mark first.
  off_t end = lseek(opened.fd, 0, SEEK_END);
  char last = 0;
  if (end > 0 && pread(opened.fd, &last, 1, end - 1) == 1 && last == kEndOfFile) {
    if (ftruncate(opened.fd, end - 1) == 0) end = lseek(opened.fd, 0, SEEK_END);
  }
  if (end < 0) {
    const Error e = FromErrno(errno, kDiskRead);
    close(opened.fd);
    return e;
  }
  *this = TextFile();
  dos_ = &dos;
  host_path_ = r.host;
  fd_ = opened.fd;
  writing_ = true;
  return kOk;
}

Error TextFile::ReadLine(std::string& line, bool* at_end) {
  line.clear();
  if (at_end) *at_end = false;
  if (fd_ < 0) return kFileNotOpen;
  if (writing_) return kNotOpenForInput;
  if (const Error e = internal::Hook(dos_, IoOp::Read, host_path_); e != kOk) return e;
  bool got_any = false;
  while (true) {
    if (buffer_pos_ >= buffer_.size()) {
      if (eof_) break;
      buffer_.resize(kReadChunkBytes);
      buffer_pos_ = 0;
      const internal::IoResult got = internal::ReadFully(fd_, buffer_.data(), buffer_.size());
      buffer_.resize(got.bytes);
      if (got.error != kOk) return got.error;
      if (got.bytes < kReadChunkBytes) eof_ = true;
      continue;
    }
    const char c = buffer_[buffer_pos_];
    if (c == kEndOfFile) {  // everything after the mark is ignored
      eof_ = true;
      buffer_.clear();
      buffer_pos_ = 0;
      break;
    }
    ++buffer_pos_;
    got_any = true;
    if (c == '\n') return kOk;
    if (c == '\r') {
      // CR LF is one line end; the LF may be in the next chunk.
      if (buffer_pos_ >= buffer_.size() && !eof_) {
        buffer_.resize(kReadChunkBytes);
        buffer_pos_ = 0;
        const internal::IoResult got = internal::ReadFully(fd_, buffer_.data(), buffer_.size());
        buffer_.resize(got.bytes);
        if (got.error != kOk) return got.error;
        if (got.bytes < kReadChunkBytes) eof_ = true;
      }
      if (buffer_pos_ < buffer_.size() && buffer_[buffer_pos_] == '\n') ++buffer_pos_;
      return kOk;
    }
    line += c;
  }
  if (got_any) return kOk;  // a last line without a line end
  if (at_end) {
    *at_end = true;
    return kOk;
  }
  return kDiskRead;
}

Error TextFile::Write(std::string_view text) {
  if (fd_ < 0) return kFileNotOpen;
  if (!writing_) return kNotOpenForOutput;
  if (const Error e = internal::Hook(dos_, IoOp::Write, host_path_); e != kOk) return e;
  return internal::WriteFully(fd_, text.data(), text.size());
}

Error TextFile::WriteLine(std::string_view line) {
  if (fd_ < 0) return kFileNotOpen;
  if (!writing_) return kNotOpenForOutput;
  if (const Error e = internal::Hook(dos_, IoOp::Write, host_path_); e != kOk) return e;
  std::string out(line);
  out += "\r\n";
  return internal::WriteFully(fd_, out.data(), out.size());
}

Error TextFile::Close() {
  if (fd_ < 0) return kFileNotOpen;
  if (const Error e = internal::Hook(dos_, IoOp::Close, host_path_); e != kOk) return e;
  const int rc = close(fd_);
  fd_ = -1;
  buffer_.clear();
  buffer_pos_ = 0;
  eof_ = false;
  return rc == 0 ? kOk : FromErrno(errno, kDiskWrite);
}

}  // namespace dos
