/*
 * Converts the look-up table between its struct and its 2048-byte image, and builds the one a new
 * Database starts with. Encoding and decoding walk the same offsets, so a field moved in one must
 * move in the other. Neither checks values: a damaged image decodes without complaint.
 */
#include "store/lookup_table.h"

#include "store/bytes.h"

namespace store {

LookupTable NewLookupTable() {
  LookupTable table;
  table.chain_head.fill(kNone);
  table.chain_tail.fill(kNone);
  table.free_head = kNone;
  table.free_count = kNone;
  table.reserved.fill(kNone);
  // Differs from the struct's default, kNone, which on disk reads as not open: a new table starts
  // out marked open.
  table.in_use = kInUse;
  table.creator_version = kCreatorVersion;
  table.add_counter = 0;
  return table;
}

void EncodeLookupTable(const LookupTable& table, std::span<uint8_t, kLookupBytes> out) {
  uint8_t* p = out.data();
  for (int d = 0; d < kChainCount; ++d) {
    // Head and tail alternate: chain 5 has its head at 20 and tail at 22, and chain 366 ends at
    // 1467, just before FreeHead.
    EncodeFixed16(p + LookupTable::kChainsOffset + 4 * d, table.chain_head[d]);
    EncodeFixed16(p + LookupTable::kChainsOffset + 4 * d + 2, table.chain_tail[d]);
  }
  EncodeFixed16(p + LookupTable::kFreeHeadOffset, table.free_head);
  EncodeFixed16(p + LookupTable::kInUseOffset, table.in_use);
  EncodeFixed16(p + LookupTable::kFreeCountOffset, table.free_count);
  for (std::size_t i = 0; i < LookupTable::kReservedWords; ++i) {
    // Written so that no byte of out keeps its earlier content.
    EncodeFixed16(p + LookupTable::kReservedOffset + 2 * i, table.reserved[i]);
  }
  EncodeFixed16(p + LookupTable::kCreatorVersionOffset, table.creator_version);
  EncodeFixed32(p + LookupTable::kAddCounterOffset, table.add_counter);
}

LookupTable DecodeLookupTable(std::span<const uint8_t, kLookupBytes> in) {
  const uint8_t* p = in.data();
  LookupTable table;
  for (int d = 0; d < kChainCount; ++d) {
    table.chain_head[d] = DecodeFixed16(p + LookupTable::kChainsOffset + 4 * d);
    table.chain_tail[d] = DecodeFixed16(p + LookupTable::kChainsOffset + 4 * d + 2);
  }
  table.free_head = DecodeFixed16(p + LookupTable::kFreeHeadOffset);
  table.in_use = DecodeFixed16(p + LookupTable::kInUseOffset);
  table.free_count = DecodeFixed16(p + LookupTable::kFreeCountOffset);
  for (std::size_t i = 0; i < LookupTable::kReservedWords; ++i) {
    // Kept as found, not reset to kNone, so re-encoding preserves these words.
    table.reserved[i] = DecodeFixed16(p + LookupTable::kReservedOffset + 2 * i);
  }
  table.creator_version = DecodeFixed16(p + LookupTable::kCreatorVersionOffset);
  table.add_counter = DecodeFixed32(p + LookupTable::kAddCounterOffset);
  return table;
}

}  // namespace store
