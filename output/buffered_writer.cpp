/*
 * Collects output in memory and passes it to the file in full buffers, keeping the first error
 * until the next Create.
 */
#include "output/buffered_writer.h"

namespace output {

dos::Error BufferedWriter::Create(dos::Machine& dos, std::string_view dos_path) {
  // A record size of 1 makes the file count in bytes.
  error_ = file_.Create(dos, dos_path, 1);
  bytes_written_ = 0;
  buffer_.clear();
  if (error_ == dos::kOk) buffer_.reserve(kBufferBytes);
  return error_;
}

dos::Error BufferedWriter::WriteOut() {
  if (buffer_.empty() || error_ != dos::kOk) return error_;
  const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_.data());
  error_ = file_.Write({bytes, buffer_.size()});
  if (error_ == dos::kOk) bytes_written_ += buffer_.size();
  // The buffer is emptied even when the write failed; those bytes are dropped and not counted.
  buffer_.clear();
  return error_;
}

dos::Error BufferedWriter::Write(std::string_view bytes) {
  if (error_ != dos::kOk) return error_;
  if (!file_.is_open()) return error_ = dos::kFileNotOpen;
  // With 64,990 bytes waiting, a 30-byte text adds 10, which fills and empties the buffer, and the
  // other 20 start the next one.
  while (!bytes.empty()) {
    const size_t room = kBufferBytes - buffer_.size();
    const size_t take = bytes.size() < room ? bytes.size() : room;
    buffer_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (buffer_.size() == kBufferBytes && WriteOut() != dos::kOk) return error_;
  }
  return dos::kOk;
}

dos::Error BufferedWriter::WriteLine(std::string_view line) {
  if (Write(line) != dos::kOk) return error_;
  return Write("\r\n");
}

dos::Error BufferedWriter::Finish() {
  if (!file_.is_open()) return error_ == dos::kOk ? dos::kFileNotOpen : error_;
  WriteOut();
  const dos::Error closed = file_.Close();
  // A close error is reported only if no earlier error exists.
  if (error_ == dos::kOk) error_ = closed;
  // Swapping frees the memory, which clear() would keep.
  std::string().swap(buffer_);
  return error_;
}

void BufferedWriter::Abandon() {
  buffer_.clear();
  if (file_.is_open()) file_.Close();
  std::string().swap(buffer_);
}

}  // namespace output
