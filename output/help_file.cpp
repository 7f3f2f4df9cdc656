/*
 * Turns help lines into fixed-size records and back, and reads a subject's lines from a file of
 * such records.
 */
#include "output/help_file.h"

#include <algorithm>

namespace output {

std::string DecodeHelpRecord(std::span<const uint8_t> record) {
  if (record.empty()) return {};
  // The shortest of the three limits wins: a 10-byte span whose length byte says 20 gives 9
  // characters. The empty check above keeps size() - 1 from wrapping round.
  const size_t length = std::min<size_t>({record[0], kHelpLineMax, record.size() - 1});
  return std::string(reinterpret_cast<const char*>(record.data() + 1), length);
}

std::array<uint8_t, kHelpRecordBytes> EncodeHelpRecord(std::string_view line) {
  std::array<uint8_t, kHelpRecordBytes> record;
  record.fill(' ');
  const size_t length = std::min(line.size(), kHelpLineMax);
  record[0] = static_cast<uint8_t>(length);
  std::copy_n(line.begin(), length, record.begin() + 1);
  return record;
}

bool HelpFile::Open(dos::Machine& dos, std::string_view dos_path) {
  return file_.Open(dos, dos_path, kHelpRecordBytes, dos::File::Mode::Read) == dos::kOk;
}

std::optional<HelpLines> HelpFile::ReadSubject(int subject) {
  if (subject < 1 || subject > kHelpSubjects || !file_.is_open()) return std::nullopt;
  // Seek counts in records of the size given to Open: subject 3 starts at record 20, byte 960.
  if (file_.Seek(static_cast<uint32_t>((subject - 1) * kHelpLinesPerSubject)) != dos::kOk) {
    return std::nullopt;
  }
  HelpLines lines;
  std::array<uint8_t, kHelpRecordBytes> record;
  for (std::string& line : lines) {
    if (file_.Read(record) != dos::kOk) return std::nullopt;
    line = DecodeHelpRecord(record);
  }
  return lines;
}

void HelpFile::Close() {
  if (file_.is_open()) file_.Close();
}

}  // namespace output
