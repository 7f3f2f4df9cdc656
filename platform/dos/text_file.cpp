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

// Opening again closes what was open; a close refused by the hook still lets the descriptor go.
void TextFile::ReleaseOpenFile() {
  if (fd_ < 0) return;
  Close();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  *this = TextFile();
}

Error TextFile::OpenFor(Machine& dos, std::string_view dos_path, bool for_create, IoOp op,
                        int flags, bool writing) {
  ReleaseOpenFile();
  int fd = -1;
  std::string host_path;
  if (const Error e = dos.OpenFile(dos_path, for_create, op, flags, fd, host_path); e != kOk) {
    return e;
  }
  *this = TextFile();
  dos_ = &dos;
  host_path_ = std::move(host_path);
  fd_ = fd;
  writing_ = writing;
  return kOk;
}

Error TextFile::OpenRead(Machine& dos, std::string_view dos_path) {
  return OpenFor(dos, dos_path, false, IoOp::Open, O_RDONLY, false);
}

Error TextFile::Create(Machine& dos, std::string_view dos_path) {
  return OpenFor(dos, dos_path, true, IoOp::Create, O_WRONLY | O_CREAT | O_TRUNC, true);
}

Error TextFile::Append(Machine& dos, std::string_view dos_path) {
  if (const Error e = OpenFor(dos, dos_path, false, IoOp::Open, O_RDWR, true); e != kOk) return e;
  // Text written after a closing ^Z would never be read: drop the mark first.
  off_t end = lseek(fd_, 0, SEEK_END);
  char last = 0;
  if (end > 0 && pread(fd_, &last, 1, end - 1) == 1 && last == kEndOfFile) {
    if (ftruncate(fd_, end - 1) == 0) end = lseek(fd_, 0, SEEK_END);
  }
  if (end < 0) {
    const Error e = FromErrno(errno, kDiskRead);
    *this = TextFile();  // closes the descriptor
    return e;
  }
  return kOk;
}

Error TextFile::FillBuffer() {
  buffer_.resize(kReadChunkBytes);
  buffer_pos_ = 0;
  const internal::IoResult got = internal::ReadFully(fd_, buffer_.data(), buffer_.size());
  buffer_.resize(got.bytes);
  if (got.error != kOk) return got.error;
  if (got.bytes < kReadChunkBytes) eof_ = true;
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
      if (const Error e = FillBuffer(); e != kOk) return e;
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
    if (line.size() >= kMaxTextLineBytes && c != '\r') continue;  // the rest is dropped
    if (c == '\r') {
      // CR LF is one line end; the LF may be in the next chunk.
      if (buffer_pos_ >= buffer_.size() && !eof_) {
        if (const Error e = FillBuffer(); e != kOk) return e;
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
