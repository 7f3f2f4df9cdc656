/*
 * Rewrites slot references after records are dropped or reordered, and writes the records out in
 * their new order. SlotMap holds both directions: order() drives the copying in CopyInBlocks,
 * while NewSlot supplies the values patched into the records. The patching works on raw bytes in
 * place, so it must be given a buffer that may be changed.
 */
#include "tools/renumber.h"

#include <algorithm>

#include "store/bytes.h"
#include "store/values.h"

namespace tools {

// Slots absent from new_order stay at none. With new_order {2, 0} and 3 old slots, old 0 becomes
// 1, old 1 none and old 2 becomes 0. Every entry must lie within 0 to old_slots - 1, as it is used
// as an index unchecked.
SlotMap::SlotMap(std::vector<int> new_order, int old_slots)
    : order_(std::move(new_order)), new_of_old_(static_cast<std::size_t>(old_slots), store::kNone) {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    new_of_old_[static_cast<std::size_t>(order_[i])] = static_cast<int16_t>(i);
  }
}

int16_t SlotMap::NewSlot(int16_t old_slot) const {
  if (old_slot < 0 || old_slot >= old_slots()) return store::kNone;
  return new_of_old_[static_cast<std::size_t>(old_slot)];
}

namespace {

void RenumberWord(uint8_t* at, const SlotMap& map) {
  const int16_t old_slot = store::DecodeFixed16(at);
  if (old_slot != store::kNone) store::EncodeFixed16(at, map.NewSlot(old_slot));
}

}  // namespace

void RenumberDataRecord(std::span<uint8_t, store::kDataRecordBytes> record, const SlotMap& map) {
  RenumberWord(record.data() + store::DataRecord::kNextOffset, map);
  RenumberWord(record.data() + store::DataRecord::kPrevOffset, map);
  for (int i = 0; i < store::kJoinPlaces; ++i) {
    RenumberWord(record.data() + store::DataRecord::kJoinsOffset + 2 * i, map);
  }
}

void RenumberLookup(std::span<uint8_t, store::kLookupBytes> lookup, const SlotMap& map) {
  for (int d = 0; d < store::kChainCount; ++d) {
    // Each chain takes two 16-bit words, head then tail, so chain 3 sits at bytes 12 and 14 from
    // kChainsOffset.
    RenumberWord(lookup.data() + store::LookupTable::kChainsOffset + 4 * d, map);
    RenumberWord(lookup.data() + store::LookupTable::kChainsOffset + 4 * d + 2, map);
  }
  store::EncodeFixed16(lookup.data() + store::LookupTable::kFreeHeadOffset, store::kNone);
  store::EncodeFixed16(lookup.data() + store::LookupTable::kInUseOffset, store::kNone);
  store::EncodeFixed16(lookup.data() + store::LookupTable::kFreeCountOffset, store::kNone);
}

CopyResult CopyInBlocks(dos::File& out, std::span<const uint8_t> source, std::size_t record_bytes,
                        const SlotMap& map, std::size_t block_records,
                        const std::function<void(std::span<uint8_t>)>& patch,
                        const CopyWatch& watch) {
  const std::vector<int>& order = map.order();
  std::vector<uint8_t> block(record_bytes * block_records);
  std::size_t next = 0;
  // The body runs once even for an empty order, so the stop question is still asked, but nothing
  // is written. block_records must be above 0 or `next` would never advance.
  do {
    if (watch.stop_before_block && watch.stop_before_block()) return CopyResult::kStopped;
    // The last block may be short: 5 records at 2 to a block go out as 2, 2 and 1.
    const std::size_t count = std::min(block_records, order.size() - next);
    for (std::size_t i = 0; i < count; ++i) {
      const int old_slot = order[next + i];
      uint8_t* at = block.data() + i * record_bytes;
      std::copy_n(source.data() + static_cast<std::size_t>(old_slot) * record_bytes, record_bytes,
                  at);
      if (patch) patch(std::span<uint8_t>(at, record_bytes));
      // Called once the record is in the block, before that block is written, so a write failure
      // can still follow.
      if (watch.copied) watch.copied(old_slot);
    }
    if (count > 0 &&
        out.Write(std::span<const uint8_t>(block.data(), count * record_bytes)) != dos::kOk) {
      return CopyResult::kWriteFailed;
    }
    next += count;
  } while (next < order.size());
  return CopyResult::kDone;
}

}  // namespace tools
