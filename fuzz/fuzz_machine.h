// What every fuzz target runs on: a DOS machine whose only drive, C:, is a drive in memory, so
// that nothing a target reads or writes reaches the host, and no program can be started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/memory_drive.h"

namespace fuzz {

struct MemoryMachine {
  explicit MemoryMachine(uint64_t capacity_bytes = uint64_t{64} << 20)
      : drive(std::make_shared<dos::MemoryDrive>(capacity_bytes)) {}

  std::shared_ptr<dos::MemoryDrive> drive;
  dos::Machine dos{dos::HostEnvironment{}, {{'C', drive}}};
};

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes the next piece of the input: a little-endian 16-bit length, then that many bytes (or
// what is left). What is left when the length bytes are missing is empty.
inline std::string_view TakePiece(std::string_view& input) {
  if (input.size() < 2) {
    input = {};
    return {};
  }
  const size_t length = static_cast<uint8_t>(input[0]) | (static_cast<uint8_t>(input[1]) << 8);
  input.remove_prefix(2);
  const std::string_view piece = input.substr(0, length);
  input.remove_prefix(piece.size());
  return piece;
}

}  // namespace fuzz
