// The LookupFile (".QDL"): exactly one 2048-byte record, the look-up table.
//
//   offset    size     field
//   0         367 x 4  date chains: ChainHead of chain d at 4d, ChainTail at 4d + 2 (int16 slots)
//   1468      2        FreeHead        int16 slot of the most recently deleted record
//   1470      2        InUse           32766 while open, 32767 otherwise
//   1472      2        FreeCount       int16 number of deleted slots, 32767 when none
//   1474      568      reserved        284 words, each 32767
//   2042      2        CreatorVersion  int16, 102
//   2044      4        AddCounter      int32 number of records ever added
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "store/values.h"

namespace store {

inline constexpr std::size_t kLookupBytes = 2048;

struct LookupTable {
  static constexpr std::size_t kChainsOffset = 0;
  static constexpr std::size_t kFreeHeadOffset = 1468;
  static constexpr std::size_t kInUseOffset = 1470;
  static constexpr std::size_t kFreeCountOffset = 1472;
  static constexpr std::size_t kReservedOffset = 1474;
  static constexpr std::size_t kReservedWords = 284;
  static constexpr std::size_t kCreatorVersionOffset = 2042;
  static constexpr std::size_t kAddCounterOffset = 2044;

  std::array<int16_t, kChainCount> chain_head{};  // ChainHead
  std::array<int16_t, kChainCount> chain_tail{};  // ChainTail
  int16_t free_head = kNone;                      // FreeHead
  int16_t in_use = kNone;                         // InUse
  int16_t free_count = kNone;                     // FreeCount
  std::array<int16_t, kReservedWords> reserved{};
  int16_t creator_version = kCreatorVersion;  // CreatorVersion
  int32_t add_counter = 0;                    // AddCounter

  bool operator==(const LookupTable&) const = default;
};

static_assert(LookupTable::kChainsOffset + 4 * kChainCount == LookupTable::kFreeHeadOffset);
static_assert(LookupTable::kReservedOffset + 2 * LookupTable::kReservedWords ==
              LookupTable::kCreatorVersionOffset);
static_assert(LookupTable::kAddCounterOffset + 4 == kLookupBytes);

// The table of a new Database: every word from offset 0 to 2040 is 32767, then InUse 32766,
// CreatorVersion 102 and AddCounter 0.
LookupTable NewLookupTable();

void EncodeLookupTable(const LookupTable& table, std::span<uint8_t, kLookupBytes> out);
LookupTable DecodeLookupTable(std::span<const uint8_t, kLookupBytes> in);

// FreeCount as a number: 32767 means none.
inline int FreeSlots(const LookupTable& table) {
  return table.free_count == kNone ? 0 : table.free_count;
}

}  // namespace store
