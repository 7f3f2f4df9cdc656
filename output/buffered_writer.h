// The writer behind the listing file and the export file: bytes gather in one 65,000-byte
// buffer that goes to the file whenever it is full and at the end, so a listing of thousands
// of records is written in a few large pieces.
//
// After a failed write nothing more reaches the file: Write and Finish report the first error
// again, so a caller that reports it once can stop at its own pace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace output {

class BufferedWriter {
 public:
  static constexpr size_t kBufferBytes = 65000;

  BufferedWriter() = default;
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  // Creates (or empties) the file and allocates the buffer.
  dos::Error Create(dos::Machine& dos, std::string_view dos_path);
  // Adds bytes; writes the buffer out each time it fills.
  dos::Error Write(std::string_view bytes);
  // Adds a line and its CR LF.
  dos::Error WriteLine(std::string_view line);
  // Writes out what is left and closes the file. Closing after an error closes without
  // writing the rest.
  dos::Error Finish();
  // Closes the file without writing what is still in the buffer (after a failure elsewhere).
  void Abandon();

  dos::Error error() const { return error_; }
  uint64_t bytes_written() const { return bytes_written_; }  // reached the file so far
  bool is_open() const { return file_.is_open(); }

 private:
  dos::Error WriteOut();
  dos::File file_;
  std::string buffer_;
  dos::Error error_ = dos::kOk;
  uint64_t bytes_written_ = 0;
};

}  // namespace output
