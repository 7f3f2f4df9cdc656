// The ItemList: the ordered slots the user has gathered and steps through, kept in one
// 65,032-byte block together with the values that must survive a relaunch (the retrace stack,
// the PasteBuffer and its source). The block is also, byte for byte, the list file (".THL")
// written before a DOS hand-off and read back afterwards.
//
//   offset  size    content
//   0       64000   entry[1..32000], int16 slots; entry k at 2(k - 1)
//   64000   2       current position (0 when empty)
//   64002   2       count
//   64004   2       slot the PasteBuffer was filled from, 32767 when it is empty
//   64006   2       depth of the retrace stack (0..256)
//   64008   512     retrace stack: 256 slots, oldest first
//   64520   58      PasteBuffer, IndexEntry part
//   64578   454     PasteBuffer, DataRecord part
//
// Also here: the SelectionMarks (a separate 32,000-byte block, one byte per position, with
// LastMarked) and the two exclusive modes SelectMode and JoinMode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "store/data_record.h"
#include "store/index_entry.h"
#include "store/slot_list.h"
#include "store/values.h"

namespace session {

inline constexpr int kItemListCapacity = 32000;
inline constexpr int kRetraceCapacity = 256;
inline constexpr std::size_t kItemListBlockBytes = 65032;
inline constexpr std::size_t kSelectionMarksBytes = 32000;

namespace block {
inline constexpr std::size_t kEntriesOffset = 0;
inline constexpr std::size_t kCurrentOffset = 64000;
inline constexpr std::size_t kCountOffset = 64002;
inline constexpr std::size_t kPasteSourceOffset = 64004;
inline constexpr std::size_t kRetraceDepthOffset = 64006;
inline constexpr std::size_t kRetraceOffset = 64008;
inline constexpr std::size_t kPasteIndexOffset = 64520;
inline constexpr std::size_t kPasteDataOffset = 64578;
static_assert(kEntriesOffset + 2 * kItemListCapacity == kCurrentOffset);
static_assert(kRetraceOffset + 2 * kRetraceCapacity == kPasteIndexOffset);
static_assert(kPasteIndexOffset + store::kIndexEntryBytes == kPasteDataOffset);
static_assert(kPasteDataOffset + store::kDataRecordBytes == kItemListBlockBytes);
}  // namespace block

// About 64 KB: allocate it once (std::make_unique) and pass it around.
struct ItemList final : store::SlotList {
  // entry[k] for positions k = 1..count is entries[k - 1]; entries past count carry no
  // meaning but are kept, so that a block read and written back stays the same.
  std::array<int16_t, kItemListCapacity> entries{};
  int count = 0;
  int current = 0;  // 1..count; 0 when the list is empty

  // Retrace stack, oldest first: retrace[0..retrace_depth - 1].
  std::array<int16_t, kRetraceCapacity> retrace{};
  int retrace_depth = 0;

  // The PasteBuffer area (its contents belong to the paste commands) and its source slot.
  int16_t paste_source = store::kNone;  // 32767: the PasteBuffer is empty
  store::IndexEntry paste_index;
  store::DataRecord paste_data;

  // entry[position]; 32767 (never a valid entry) for a position outside 1..32000.
  int16_t Entry(int position) const {
    return position >= 1 && position <= kItemListCapacity ? entries[position - 1] : store::kNone;
  }
  bool paste_filled() const { return paste_source != store::kNone; }

  // count + 1, entry[count] := slot. False (nothing changed) when the list is full.
  bool Append(int16_t slot);
  // Empties the list (count and current 0).
  void Clear();
  // Removes every occurrence of slot; the current position moves back by the number of
  // occurrences at or before it, staying within 1..count (0 when the list became empty).
  void Remove(int16_t slot);

  // Pushes a slot; with 256 already on the stack the oldest is dropped.
  void PushRetrace(int16_t slot);
  // Takes the newest slot off; none when the stack is empty.
  std::optional<int16_t> PopRetrace();
  // Removes every occurrence of slot from the stack (a deleted record).
  void RemoveFromRetrace(int16_t slot);

  // store::SlotList, used by adding and deleting records.
  bool AppendAndMakeCurrent(int16_t slot) override;
  std::optional<int16_t> CurrentSlot() const override;
  void RemoveSlot(int16_t slot) override { Remove(slot); }
};

// The block as the list file holds it.
void EncodeItemListBlock(const ItemList& list, std::span<uint8_t, kItemListBlockBytes> out);
// Reads a block back. A current outside 0..count (or a count outside 0..32000) gives an empty
// list; a retrace depth outside 0..256 an empty stack. An offset 64004 other than 32767 marks
// the PasteBuffer filled from that slot.
void DecodeItemListBlock(std::span<const uint8_t, kItemListBlockBytes> in, ItemList& list);

// SelectionMarks: one byte per ItemList position (byte k - 1 for position k), 1 = selected,
// with LastMarked, the highest marked position (0 when none). Marks belong to positions.
struct SelectionMarks {
  std::array<uint8_t, kSelectionMarksBytes> marks{};
  int last_marked = 0;

  // False for a position outside 1..32000.
  bool Marked(int position) const {
    return position >= 1 && position <= static_cast<int>(kSelectionMarksBytes) &&
           marks[position - 1] == 1;
  }
  // Inverts the mark of a position (1..32000); does not recount LastMarked.
  void Toggle(int position);
  // LastMarked := the last marked position among 1..count.
  void RecountLastMarked(int count);
  // The number of marked positions among 1..count.
  int CountMarked(int count) const;
  // Positions 1..count unmarked, LastMarked 0.
  void ClearAll(int count);
};

// SelectMode and JoinMode, which exclude each other's commands.
struct ListModes {
  bool select_mode = false;
  bool join_mode = false;
  int16_t join_source = store::kNone;       // JoinSource: the record shown when Join was pressed
  int join_opened_position = store::kNone;  // position last opened in JoinMode, 32767 none

  // Turning SelectMode on or off clears every mark.
  void SetSelectMode(bool on, SelectionMarks& marks, int count);
  void StartJoin(int16_t source_slot);
  void EndJoin();
};

}  // namespace session
