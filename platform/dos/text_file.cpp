// DOS text files, line by line.
#include "platform/dos/dos.h"

namespace dos {
namespace {
// Reads or writes a text file through a channel that Machine::OpenFile fills; writing_, set at the
// open, fixes the one direction the file allows. Input passes through buffer_ in chunks:
// buffer_pos_ is the next unread byte, and eof_ says that nothing more is to be fetched. Output is
// not held back here but goes to the file with each call. Reads, writes and closes are first
// reported to the channel, and an error from it stops them.
constexpr char kEndOfFile = 0x1A;  // ^Z
constexpr size_t kReadChunkBytes = 4096;
}  // namespace

TextFile::~TextFile() = default;
TextFile::TextFile(TextFile&& other) noexcept = default;
TextFile& TextFile::operator=(TextFile&& other) noexcept = default;

bool TextFile::is_open() const {
  return channel_.file != nullptr;
}

// Opening again closes what was open; a close refused by the hook still lets the file go.
void TextFile::ReleaseOpenFile() {
  if (!is_open()) return;
  // The result of this close is dropped, so a caller who needs it must call Close before opening
  // again.
  Close();
  *this = TextFile();
}

Error TextFile::OpenFor(Machine& dos, std::string_view dos_path, bool create, IoOp op,
                        OpenMode mode, bool writing) {
  // The old file goes first, so a failed open leaves the object closed and not on the previous
  // file.
  ReleaseOpenFile();
  internal::FileChannel channel;
  if (const Error e = dos.OpenFile(dos_path, create, op, mode, channel); e != kOk) return e;
  *this = TextFile();
  channel_ = std::move(channel);
  writing_ = writing;
  return kOk;
}

Error TextFile::OpenRead(Machine& dos, std::string_view dos_path) {
  return OpenFor(dos, dos_path, false, IoOp::Open, OpenMode::Read, false);
}

Error TextFile::Create(Machine& dos, std::string_view dos_path) {
  return OpenFor(dos, dos_path, true, IoOp::Create, OpenMode::Write, true);
}

Error TextFile::Append(Machine& dos, std::string_view dos_path) {
  // ReadWrite, because the last byte must be read before text is added.
  if (const Error e = OpenFor(dos, dos_path, false, IoOp::Open, OpenMode::ReadWrite, true);
      e != kOk) {
    return e;
  }
  // Text written after a closing ^Z would never be read: drop the mark first.
  DriveFile& file = *channel_.file;
  Result<uint64_t> end = file.SeekToEnd();
  // An empty file has no last byte, and end.value - 1 would wrap around to a huge offset.
  if (end.ok() && end.value > 0) {
    uint8_t last = 0;
    // Reading the byte moves the position past it, hence the second seek. With a mark as the last
    // of 10 bytes, both seeks go to 9 and the cut leaves 9 bytes.
    if (file.Seek(end.value - 1) == kOk && file.Read({&last, 1}).value == 1 && last == kEndOfFile &&
        file.Seek(end.value - 1) == kOk) {
      file.Truncate();
    }
    // The steps above moved the position; new text must start at the end, whether or not a mark
    // was found.
    end = file.SeekToEnd();
  }
  if (!end.ok()) {
    *this = TextFile();  // closes the file
    return end.error;
  }
  return kOk;
}

Error TextFile::FillBuffer() {
  buffer_.resize(kReadChunkBytes);
  buffer_pos_ = 0;
  const Result<size_t> got =
      channel_.file->Read({reinterpret_cast<uint8_t*>(buffer_.data()), buffer_.size()});
  // Shrinking comes before the error check, so the unfilled rest of the chunk is never taken for
  // text.
  buffer_.resize(got.value);
  if (!got.ok()) return got.error;
  // A short read counts as the end. A file of exactly 4096 bytes fills the first chunk, and the
  // next read, of 0 bytes, sets eof_.
  if (got.value < kReadChunkBytes) eof_ = true;
  return kOk;
}

// An empty line and the end both leave line empty; at_end tells them apart. A caller who passes no
// at_end gets kDiskRead at the end instead, so a read loop still stops.
Error TextFile::ReadLine(std::string& line, bool* at_end) {
  line.clear();
  if (at_end) *at_end = false;
  if (!is_open()) return kFileNotOpen;
  if (writing_) return kNotOpenForInput;
  // Reported once a line, even when the whole line is already in the buffer.
  if (const Error e = channel_.Report(IoOp::Read); e != kOk) return e;
  bool got_any = false;
  while (true) {
    if (buffer_pos_ >= buffer_.size()) {
      if (eof_) break;
      if (const Error e = FillBuffer(); e != kOk) return e;
      continue;
    }
    const char c = buffer_[buffer_pos_];
    if (c == kEndOfFile) {  // everything after the mark is ignored
      // With eof_ set and the buffer emptied, later calls find the end at once and never look past
      // the mark.
      eof_ = true;
      buffer_.clear();
      buffer_pos_ = 0;
      break;
    }
    ++buffer_pos_;
    got_any = true;
    if (c == '\n') return kOk;
    // An overlong line is still consumed up to its line end, so the next call starts on the next
    // line and not in the middle of this one.
    if (line.size() >= kMaxTextLineBytes && c != '\r') continue;  // the rest is dropped
    if (c == '\r') {
      // CR LF is one line end; the LF may be in the next chunk.
      if (buffer_pos_ >= buffer_.size() && !eof_) {
        // The buffer is used up here, so refilling it loses nothing.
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

Error TextFile::WriteThrough(std::string_view bytes) {
  if (!is_open()) return kFileNotOpen;
  if (!writing_) return kNotOpenForOutput;
  if (const Error e = channel_.Report(IoOp::Write); e != kOk) return e;
  return channel_.file->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

Error TextFile::Write(std::string_view text) {
  return WriteThrough(text);
}

Error TextFile::WriteLine(std::string_view line) {
  // Joined first, so that the text and its line end go out as one write with one report.
  std::string out(line);
  out += "\r\n";
  return WriteThrough(out);
}

Error TextFile::Flush() {
  if (!is_open()) return kFileNotOpen;
  if (!writing_) return kOk;
  if (const Error e = channel_.Report(IoOp::Write); e != kOk) return e;
  return channel_.file->Sync();
}

Error TextFile::Close() {
  if (!is_open()) return kFileNotOpen;
  // A refused close leaves the file open and usable.
  if (const Error e = channel_.Report(IoOp::Close); e != kOk) return e;
  const Error closed = channel_.file->Close();
  // The channel is let go even when closing the file failed; the error is returned, but a second
  // Close gives kFileNotOpen.
  channel_ = internal::FileChannel();
  buffer_.clear();
  buffer_pos_ = 0;
  eof_ = false;
  return closed;
}

}  // namespace dos
