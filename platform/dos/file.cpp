// DOS files of fixed-size records.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"

namespace dos {

// The channel is filled only after every step has succeeded, so a failed open leaves it as it was.
// The report comes before the drive call, which lets a refusal stop a Create before the file is
// touched.
Error Machine::OpenFile(std::string_view dos_path, bool create, IoOp op, OpenMode mode,
                        internal::FileChannel& out, bool keep_bytes) const {
  Resolved r;
  if (const Error e = Resolve(dos_path, create, r); e != kOk) return e;
  if (const Error e = Report(*r.drive, op, r.path, r.host); e != kOk) return e;
  Result<std::unique_ptr<DriveFile>> opened = !create      ? r.drive->Open(r.path, mode)
                                              : keep_bytes ? r.drive->CreateKeeping(r.path, mode)
                                                           : r.drive->Create(r.path, mode);
  if (!opened.ok()) return opened.error;
  out.machine = this;
  out.drive = std::move(r.drive);
  out.path = std::move(r.path);
  out.name = std::move(r.host);
  out.file = std::move(opened.value);
  return kOk;
}

// Destruction does not go through File::Close, so a file opened by Replace has its old tail cut
// only by an explicit Close or by opening again through ReleaseOpenFile.
File::~File() = default;
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;

// Opening again closes what was open; a close refused by the hook still lets the file go.
void File::ReleaseOpenFile() {
  if (!is_open()) return;
  Close();
  channel_ = internal::FileChannel();
}

Error File::Open(Machine& dos, std::string_view dos_path, uint32_t record_size, Mode mode) {
  ReleaseOpenFile();
  // Refused because SizeInRecords divides by it; the file that was open before has already been
  // let go by then.
  if (record_size == 0) return kInvalidAccess;
  const OpenMode open_mode = mode == Mode::Read    ? OpenMode::Read
                             : mode == Mode::Write ? OpenMode::Write
                                                   : OpenMode::ReadWrite;
  if (const Error e = dos.OpenFile(dos_path, false, IoOp::Open, open_mode, channel_); e != kOk) {
    return e;
  }
  record_size_ = record_size;
  mode_ = mode;
  replacing_ = false;
  return kOk;
}

Error File::Create(Machine& dos, std::string_view dos_path, uint32_t record_size) {
  ReleaseOpenFile();
  if (record_size == 0) return kInvalidAccess;
  if (const Error e = dos.OpenFile(dos_path, true, IoOp::Create, OpenMode::ReadWrite, channel_);
      e != kOk) {
    return e;
  }
  record_size_ = record_size;
  mode_ = Mode::ReadWrite;
  replacing_ = false;
  return kOk;
}

// Lets new contents overwrite the old bytes instead of emptying the file first. position_ and
// written_end_ track how far the new contents reach, and Close cuts what lies beyond. With 1000
// old bytes and three records of 128 written, it cuts at 384.
Error File::Replace(Machine& dos, std::string_view dos_path, uint32_t record_size) {
  ReleaseOpenFile();
  if (record_size == 0) return kInvalidAccess;
  if (const Error e = dos.OpenFile(dos_path, true, IoOp::Create, OpenMode::ReadWrite, channel_,
                                   /*keep_bytes=*/true);
      e != kOk) {
    return e;
  }
  record_size_ = record_size;
  mode_ = Mode::ReadWrite;
  replacing_ = true;
  position_ = 0;
  written_end_ = 0;
  return kOk;
}

Error File::Seek(uint32_t record) {
  if (!is_open()) return kFileNotOpen;
  if (const Error e = channel_.Report(IoOp::Seek); e != kOk) return e;
  // Widened before multiplying: record 5000000 of 1024 bytes lies at 5120000000, past what 32 bits
  // hold.
  position_ = static_cast<uint64_t>(record) * record_size_;
  return channel_.file->Seek(position_);
}

Error File::Read(std::span<uint8_t> record) {
  if (!is_open()) return kFileNotOpen;
  if (mode_ == Mode::Write) return kNotOpenForInput;
  if (const Error e = channel_.Report(IoOp::Read); e != kOk) return e;
  DriveFile& file = *channel_.file;
  const Result<size_t> got = file.Read(record);
  if (!got.ok()) return got.error;
  if (got.value < record.size()) {
    // A record cut short by the end of the file: the position goes back to its start.
    const Result<uint64_t> end = file.Position();
    // In a 300-byte file of 128-byte records the third read gets 44 bytes and ends at 300, so this
    // seeks back to 256. position_ has not moved yet and still agrees with the file.
    if (end.ok() && end.value >= got.value) file.Seek(end.value - got.value);
    return kDiskRead;
  }
  if (replacing_) position_ += record.size();
  return kOk;
}

Error File::Write(std::span<const uint8_t> record) {
  if (!is_open()) return kFileNotOpen;
  if (mode_ == Mode::Read) return kNotOpenForOutput;
  if (const Error e = channel_.Report(IoOp::Write); e != kOk) return e;
  if (!replacing_) return channel_.file->Write(record);
  const Error written = channel_.file->Write(record);
  // Counted as written even when it failed part way: what it wrote must not be cut.
  position_ += record.size();
  // The maximum is kept because a seek back and a rewrite must not shrink the extent already
  // written.
  written_end_ = std::max(written_end_, position_);
  return written;
}

Error File::ReadAt(uint32_t record, std::span<uint8_t> bytes) {
  if (!is_open()) return kFileNotOpen;
  // Reported as a Seek and then a Read, with the mode test between them, so a hook sees the same
  // sequence as from separate calls. Unlike Read, this leaves position_ alone.
  if (const Error e = channel_.Report(IoOp::Seek); e != kOk) return e;
  if (mode_ == Mode::Write) return kNotOpenForInput;
  if (const Error e = channel_.Report(IoOp::Read); e != kOk) return e;
  const Result<size_t> got =
      channel_.file->ReadAt(static_cast<uint64_t>(record) * record_size_, bytes);
  if (!got.ok()) return got.error;
  return got.value < bytes.size() ? kDiskRead : kOk;
}

// On an error, positioned tells which half failed: false means the file was closed or the seek was
// refused, true means the mode, the write report or the write itself.
Error File::WriteAt(uint32_t record, std::span<const uint8_t> bytes, bool* positioned) {
  if (positioned != nullptr) *positioned = false;
  if (!is_open()) return kFileNotOpen;
  if (const Error e = channel_.Report(IoOp::Seek); e != kOk) return e;
  if (positioned != nullptr) *positioned = true;
  if (mode_ == Mode::Read) return kNotOpenForOutput;
  if (const Error e = channel_.Report(IoOp::Write); e != kOk) return e;
  const uint64_t offset = static_cast<uint64_t>(record) * record_size_;
  const Error written = channel_.file->WriteAt(offset, bytes);
  if (replacing_) written_end_ = std::max(written_end_, offset + bytes.size());
  return written;
}

Result<uint64_t> File::SizeInBytes() {
  if (!is_open()) return {0, kFileNotOpen};
  if (const Error e = channel_.Report(IoOp::Size); e != kOk) return {0, e};
  return channel_.file->Size();
}

Result<uint32_t> File::SizeInRecords() {
  const Result<uint64_t> bytes = SizeInBytes();
  if (!bytes.ok()) return {0, bytes.error};
  const uint64_t records = bytes.value / record_size_;
  // A partial last record is not counted: 300 bytes in records of 128 give 2. Counts past 32 bits
  // are held at UINT32_MAX.
  return {records > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(records), kOk};
}

Error File::Truncate() {
  if (!is_open()) return kFileNotOpen;
  if (mode_ == Mode::Read) return kNotOpenForOutput;
  if (const Error e = channel_.Report(IoOp::Write); e != kOk) return e;
  return channel_.file->Truncate();
}

Error File::Flush() {
  if (!is_open()) return kFileNotOpen;
  // A read-only file has nothing to sync, and returning before the report keeps the call from
  // using up a counted write.
  if (mode_ == Mode::Read) return kOk;
  if (const Error e = channel_.Report(IoOp::Write); e != kOk) return e;
  return channel_.file->Sync();
}

Error File::Close() {
  if (!is_open()) return kFileNotOpen;
  // A refused close returns with the file still open, so the caller can try again; ReleaseOpenFile
  // drops the channel itself in that case.
  if (const Error e = channel_.Report(IoOp::Close); e != kOk) return e;
  Error cut = kOk;
  if (replacing_) {
    // Only a file that was longer than its new contents is cut, never one of the right size.
    DriveFile& file = *channel_.file;
    const Result<uint64_t> size = file.Size();
    if (!size.ok()) {
      cut = kDiskWrite;
    } else if (size.value > written_end_) {
      cut = file.Seek(written_end_);
      if (cut == kOk) cut = file.Truncate();
    }
  }
  const Error closed = channel_.file->Close();
  // An error from the cut outranks one from closing. The channel is emptied either way, so after
  // this point the File is closed even when an error is returned.
  if (cut != kOk) {
    channel_ = internal::FileChannel();
    return cut;
  }
  channel_ = internal::FileChannel();
  return closed;
}

}  // namespace dos
