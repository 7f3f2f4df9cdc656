/*
 * Lists the entry names of a ZIP archive without unpacking it. The whole file is read into memory,
 * the end record is searched for backwards, and the central directory it points to is walked entry
 * by entry. A mismatch on the way gives nothing, not a partial list; an archive with no entries
 * gives an empty list.
 */
#include "tools/zip_names.h"

#include <algorithm>
#include <cstdint>

#include "tools/database_files.h"

namespace tools {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kEntryBytes = 46;

// Low byte first: 0x50 0x4B gives 0x4B50. The caller must make sure both bytes exist.
uint32_t U16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

}  // namespace

std::optional<std::vector<std::string>> ZipEntryNames(dos::Machine& dos, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(dos, path, bytes) != dos::kOk || bytes.size() < kEndBytes) return std::nullopt;
  // The end record is the last thing in the file, after a comment of at most 65,535 bytes.
  std::size_t end = bytes.size() - kEndBytes;
  // A file of 100 bytes is searched from 78 down to 0; a longer one at most 65,535 bytes back from
  // the first position.
  const std::size_t lowest = bytes.size() > kEndBytes + 65535 ? end - 65535 : 0;
  while (U32(bytes, end) != kEndSignature) {
    if (end == lowest) return std::nullopt;
    --end;
  }
  const uint32_t entries = U16(bytes, end + 10);
  std::size_t at = U32(bytes, end + 16);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < entries; ++i) {
    if (at + kEntryBytes > bytes.size() || U32(bytes, at) != kEntrySignature) return std::nullopt;
    const std::size_t name_length = U16(bytes, at + 28);
    const std::size_t skip = U16(bytes, at + 30) + U16(bytes, at + 32);
    if (at + kEntryBytes + name_length > bytes.size()) return std::nullopt;
    names.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + kEntryBytes),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + kEntryBytes + name_length));
    // An entry with a 12-byte name and neither extra field nor comment moves on by 46 + 12 = 58
    // bytes.
    at += kEntryBytes + name_length + skip;
  }
  return names;
}

}  // namespace tools
