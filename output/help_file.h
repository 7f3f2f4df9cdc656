// The help file: 48-byte records, each a text of up to 47 characters (a length byte and 47
// character bytes in the PC character set); subject n (1 to 32) is records 10(n-1) to
// 10(n-1)+9, its ten display lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace output {

inline constexpr uint32_t kHelpRecordBytes = 48;
inline constexpr size_t kHelpLineMax = 47;
inline constexpr int kHelpLinesPerSubject = 10;
inline constexpr int kHelpSubjects = 32;

using HelpLines = std::array<std::string, kHelpLinesPerSubject>;

// One record's text: a length byte above 47 gives the 47 characters there are.
std::string DecodeHelpRecord(std::span<const uint8_t> record);
// The record of one line (longer lines are cut at 47 characters), blanks after the text.
std::array<uint8_t, kHelpRecordBytes> EncodeHelpRecord(std::string_view line);

class HelpFile {
 public:
  // Opens the file for reading; false when it cannot be opened.
  bool Open(dos::Machine& dos, std::string_view dos_path);
  // The ten lines of subject 1..32; nullopt when a record cannot be read (a short file, a
  // subject out of range, a read error).
  std::optional<HelpLines> ReadSubject(int subject);
  void Close();  // errors are of no interest once the panel is left
  bool is_open() const { return file_.is_open(); }

 private:
  dos::File file_;
};

}  // namespace output
