// Renumbering the slots of a closed Database, shared by the trim program (which drops the
// deleted slots) and the sorter (which also puts the records in a new order). The new files
// are the old records in a new order; every slot reference they hold (date chain links,
// chain heads and tails, Joins) is rewritten through the map, and the free list is emptied
// because no deleted slot is kept.
//
// The references are patched in the records' bytes, so every other byte of every record
// (texts beyond their length, reserved bytes) comes through unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/dos/dos.h"
#include "store/data_record.h"
#include "store/lookup_table.h"

namespace tools {

// Old slot -> new slot; a slot that is not kept (and any reference outside the files) maps
// to none.
class SlotMap {
 public:
  // new_order: the old slots that are kept, in their new order (new slot i is new_order[i]).
  SlotMap(std::vector<int> new_order, int old_slots);
  int16_t NewSlot(int16_t old_slot) const;
  const std::vector<int>& order() const { return order_; }
  int old_slots() const { return static_cast<int>(new_of_old_.size()); }
  int new_slots() const { return static_cast<int>(order_.size()); }

 private:
  std::vector<int> order_;
  std::vector<int16_t> new_of_old_;
};

// Next, Prev and the eight Joins of one DataRecord, rewritten in place.
void RenumberDataRecord(std::span<uint8_t, store::kDataRecordBytes> record, const SlotMap& map);

// Chain heads and tails rewritten; FreeHead, FreeCount and InUse set to none. CreatorVersion,
// AddCounter and the reserved words stay.
void RenumberLookup(std::span<uint8_t, store::kLookupBytes> lookup, const SlotMap& map);

// What a block copy asks of its caller between blocks and after each record.
struct CopyWatch {
  // Asked before each block; true ends the copy.
  std::function<bool()> stop_before_block;
  // After each record, with the old slot just copied.
  std::function<void(int old_slot)> copied;
};

enum class CopyResult { kDone, kStopped, kWriteFailed };

// Writes the records of `source` (the whole old file, record_bytes each) to `out` in the
// order of the map, block_records to a write; patch (may be empty) rewrites each record's
// bytes in the block before it is written.
CopyResult CopyInBlocks(dos::File& out, std::span<const uint8_t> source, std::size_t record_bytes,
                        const SlotMap& map, std::size_t block_records,
                        const std::function<void(std::span<uint8_t>)>& patch,
                        const CopyWatch& watch = {});

}  // namespace tools
