// Little-endian field helpers for the Database file layouts. Every layout module reads and
// writes its fields through these at fixed offsets; no struct is ever copied to disk whole.
#pragma once

#include <cstdint>

namespace store {

inline void EncodeFixed16(uint8_t* dst, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  dst[0] = static_cast<uint8_t>(bits & 0xFF);
  dst[1] = static_cast<uint8_t>(bits >> 8);
}

inline int16_t DecodeFixed16(const uint8_t* src) {
  return static_cast<int16_t>(static_cast<uint16_t>(src[0] | (src[1] << 8)));
}

inline void EncodeFixed32(uint8_t* dst, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
}

inline int32_t DecodeFixed32(const uint8_t* src) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(src[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

}  // namespace store
