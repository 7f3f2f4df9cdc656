#include "stand_ins/private/whole_file.h"

#include <array>
#include <cstdint>
#include <span>

namespace stand_ins {
namespace {

// Record sizes from large to 1; each divides the one before, so the tail left after whole
// records of one size starts at a whole record of the next.
constexpr std::array<uint32_t, 4> kRecordSizes{65536, 4096, 64, 1};

}  // namespace

dos::Result<std::string> ReadWholeFile(dos::Machine& dos, std::string_view dos_path) {
  dos::Result<std::string> result;
  uint64_t size = 0;
  {
    dos::File file;
    if ((result.error = file.Open(dos, dos_path, 1, dos::File::Mode::Read)) != dos::kOk) {
      return result;
    }
    const dos::Result<uint64_t> bytes = file.SizeInBytes();
    if ((result.error = bytes.error) != dos::kOk) return result;
    size = bytes.value;
  }
  result.value.resize(size);
  uint64_t offset = 0;
  for (uint32_t record_size : kRecordSizes) {
    if (size - offset < record_size) continue;
    dos::File file;
    if ((result.error = file.Open(dos, dos_path, record_size, dos::File::Mode::Read)) != dos::kOk) {
      return result;
    }
    if ((result.error = file.Seek(static_cast<uint32_t>(offset / record_size))) != dos::kOk) {
      return result;
    }
    while (size - offset >= record_size) {
      auto* data = reinterpret_cast<uint8_t*>(result.value.data()) + offset;
      if ((result.error = file.Read(std::span<uint8_t>(data, record_size))) != dos::kOk) {
        return result;
      }
      offset += record_size;
    }
  }
  return result;
}

namespace {

// Writes the bytes into a file just created empty.
dos::Error FillFile(dos::Machine& dos, std::string_view dos_path, std::string_view bytes) {
  uint64_t offset = 0;
  for (uint32_t record_size : kRecordSizes) {
    if (bytes.size() - offset < record_size) continue;
    dos::File file;
    if (dos::Error error = file.Open(dos, dos_path, record_size, dos::File::Mode::Write);
        error != dos::kOk) {
      return error;
    }
    if (dos::Error error = file.Seek(static_cast<uint32_t>(offset / record_size));
        error != dos::kOk) {
      return error;
    }
    while (bytes.size() - offset >= record_size) {
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
      if (dos::Error error = file.Write(std::span<const uint8_t>(data, record_size));
          error != dos::kOk) {
        return error;
      }
      offset += record_size;
    }
    if (dos::Error error = file.Close(); error != dos::kOk) return error;
  }
  return dos::kOk;
}

}  // namespace

dos::Error WriteWholeFile(dos::Machine& dos, std::string_view dos_path, std::string_view bytes) {
  {
    dos::File file;
    if (dos::Error error = file.Create(dos, dos_path, 1); error != dos::kOk) return error;
    if (dos::Error error = file.Close(); error != dos::kOk) {
      dos.Erase(dos_path);
      return error;
    }
  }
  const dos::Error error = FillFile(dos, dos_path, bytes);
  if (error != dos::kOk) dos.Erase(dos_path);
  return error;
}

}  // namespace stand_ins
