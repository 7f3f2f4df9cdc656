#include "stand_ins/private/whole_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/input/cp437.h"
#include "stand_ins/path_parts.h"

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

// The name the new bytes are written under first, beside the file they replace: "~" and the
// first 7 characters of its name, with its extension ("C:\B\TEST.QDI" -> "C:\B\~TEST.QDI").
std::string TemporaryBeside(std::string_view dos_path) {
  const std::string_view name = NamePart(dos_path);
  const std::size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  std::string temporary(DirectoryPart(dos_path));
  temporary += '~';
  temporary += stem.substr(0, 7);
  if (dot != std::string_view::npos) temporary += name.substr(dot);
  return temporary;
}

}  // namespace

dos::Error WriteWholeFile(dos::Machine& dos, std::string_view dos_path, std::string_view bytes) {
  // A file there that may not be written (read-only) is refused as DOS refuses it, before
  // anything is made.
  if (dos.Exists(dos_path)) {
    dos::File old;
    if (dos::Error error = old.Open(dos, dos_path, 1, dos::File::Mode::Write); error != dos::kOk) {
      return error;
    }
    old.Close();
  }
  const std::string temporary = TemporaryBeside(dos_path);
  {
    dos::File file;
    if (dos::Error error = file.Create(dos, temporary, 1); error != dos::kOk) return error;
    if (dos::Error error = file.Close(); error != dos::kOk) {
      dos.Erase(temporary);
      return error;
    }
  }
  if (const dos::Error error = FillFile(dos, temporary, bytes); error != dos::kOk) {
    dos.Erase(temporary);
    return error;
  }
  // The old file goes only once the new one is whole; the new one takes the name the old one
  // had on the host, so that a file is replaced, never doubled under another case.
  std::string final_name(dos_path);
  if (dos.Exists(dos_path)) {
    if (const dos::Result<std::string> host = dos.HostPath(dos_path); host.ok()) {
      const std::string host_name = host.value.substr(host.value.rfind('/') + 1);
      if (input::IsAscii(host_name)) final_name = InDirectory(DirectoryPart(dos_path), host_name);
    }
    if (const dos::Error error = dos.Erase(dos_path); error != dos::kOk) {
      dos.Erase(temporary);
      return error;
    }
  }
  return dos.Rename(temporary, final_name);
}

}  // namespace stand_ins
