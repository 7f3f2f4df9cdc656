// The fields of a LookupFile that tests read and set directly in its bytes (a Database left
// claimed, a reset done by hand), at the offsets the store's layout names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/lookup_table.h"

namespace test_support {

// InUse of the LookupFile's bytes; 0 when they are too short to hold it.
inline int16_t InUseOf(const std::string& lookup_bytes) {
  if (lookup_bytes.size() < store::LookupTable::kInUseOffset + 2) return 0;
  return store::DecodeFixed16(reinterpret_cast<const uint8_t*>(lookup_bytes.data()) +
                              store::LookupTable::kInUseOffset);
}

inline void SetInUse(std::string& lookup_bytes, int16_t in_use) {
  store::EncodeFixed16(
      reinterpret_cast<uint8_t*>(lookup_bytes.data()) + store::LookupTable::kInUseOffset, in_use);
}

inline int16_t InUseOf(const std::vector<uint8_t>& lookup_bytes) {
  return InUseOf(std::string(lookup_bytes.begin(), lookup_bytes.end()));
}

inline void SetInUse(std::vector<uint8_t>& lookup_bytes, int16_t in_use) {
  store::EncodeFixed16(lookup_bytes.data() + store::LookupTable::kInUseOffset, in_use);
}

// The LookupFile's bytes (or bytes that begin with them) without InUse, which a claim changes
// and a program that ended without closing leaves behind: for comparing states of a Database.
template <typename Bytes>
Bytes WithoutInUse(Bytes bytes) {
  if (bytes.size() >= store::LookupTable::kInUseOffset + 2) SetInUse(bytes, 0);
  return bytes;
}

}  // namespace test_support
