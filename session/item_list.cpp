/*
 * Works on an ordered list of slots whose positions count from 1 while the arrays count from 0, so
 * position p sits at index p - 1. The editing methods keep count, current and the retrace depth in
 * step with the arrays. The block functions carry the same fields to and from bytes at shared
 * offsets, so a change to one needs the matching change in the other. Marks are stored by position
 * and do not follow entries that move, and LastMarked needs a separate recount after toggling.
 */
#include "session/item_list.h"

#include <algorithm>

#include "store/bytes.h"

namespace session {

using store::DecodeFixed16;
using store::EncodeFixed16;

bool ItemList::Append(int16_t slot) {
  if (count >= kItemListCapacity) return false;
  entries[count] = slot;
  ++count;
  return true;
}

void ItemList::Clear() {
  count = 0;
  current = 0;
}

// Compacts in place: kept never passes the position being read, so no unread entry is overwritten.
// With entries 5, 7, 5, 9 and current 3, removing 5 leaves 7, 9, and the two removals at or before
// position 3 make current 1.
void ItemList::Remove(int16_t slot) {
  int kept = 0;
  int removed_before_current = 0;
  for (int position = 1; position <= count; ++position) {
    if (entries[position - 1] == slot) {
      if (position <= current) ++removed_before_current;
    } else {
      entries[kept++] = entries[position - 1];
    }
  }
  count = kept;
  if (count == 0) {
    current = 0;
  } else {
    // The lower bound matters when everything up to the current position went: 1 - 1 would give 0
    // on a list that still has entries.
    current = std::clamp(current - removed_before_current, 1, count);
  }
}

void ItemList::PushRetrace(int16_t slot) {
  if (retrace_depth >= kRetraceCapacity) {
    // Dropping the oldest shifts the other 255 down by one, and the depth falls to 255 so that the
    // push below fills the last index.
    std::move(retrace.begin() + 1, retrace.end(), retrace.begin());
    retrace_depth = kRetraceCapacity - 1;
  }
  retrace[retrace_depth++] = slot;
}

std::optional<int16_t> ItemList::PopRetrace() {
  if (retrace_depth <= 0) return std::nullopt;
  return retrace[--retrace_depth];
}

void ItemList::RemoveFromRetrace(int16_t slot) {
  const auto end = std::remove(retrace.begin(), retrace.begin() + retrace_depth, slot);
  retrace_depth = static_cast<int>(end - retrace.begin());
}

bool ItemList::AppendAndMakeCurrent(int16_t slot) {
  if (!Append(slot)) return false;
  current = count;
  return true;
}

std::optional<int16_t> ItemList::CurrentSlot() const {
  // Append alone leaves current at 0, so a list with entries can still have no current slot.
  if (current < 1 || current > count) return std::nullopt;
  return Entry(current);
}

void EncodeItemListBlock(const ItemList& list, std::span<uint8_t, kItemListBlockBytes> out) {
  uint8_t* p = out.data();
  for (int k = 0; k < kItemListCapacity; ++k) {
    EncodeFixed16(p + block::kEntriesOffset + 2 * k, list.entries[k]);
  }
  EncodeFixed16(p + block::kCurrentOffset, static_cast<int16_t>(list.current));
  EncodeFixed16(p + block::kCountOffset, static_cast<int16_t>(list.count));
  EncodeFixed16(p + block::kPasteSourceOffset, list.paste_source);
  EncodeFixed16(p + block::kRetraceDepthOffset, static_cast<int16_t>(list.retrace_depth));
  for (int k = 0; k < kRetraceCapacity; ++k) {
    EncodeFixed16(p + block::kRetraceOffset + 2 * k, list.retrace[k]);
  }
  store::EncodeIndexEntry(list.paste_index,
                          std::span<uint8_t, store::kIndexEntryBytes>(p + block::kPasteIndexOffset,
                                                                      store::kIndexEntryBytes));
  store::EncodeDataRecord(list.paste_data,
                          std::span<uint8_t, store::kDataRecordBytes>(p + block::kPasteDataOffset,
                                                                      store::kDataRecordBytes));
}

void DecodeItemListBlock(std::span<const uint8_t, kItemListBlockBytes> in, ItemList& list) {
  const uint8_t* p = in.data();
  for (int k = 0; k < kItemListCapacity; ++k) {
    list.entries[k] = DecodeFixed16(p + block::kEntriesOffset + 2 * k);
  }
  list.current = DecodeFixed16(p + block::kCurrentOffset);
  list.count = DecodeFixed16(p + block::kCountOffset);
  // Checked before anything indexes with them; Clear resets only these two numbers, and the rest
  // of the block is still decoded.
  if (list.count < 0 || list.count > kItemListCapacity || list.current < 0 ||
      list.current > list.count) {
    list.Clear();
  }
  list.paste_source = DecodeFixed16(p + block::kPasteSourceOffset);
  for (int k = 0; k < kRetraceCapacity; ++k) {
    list.retrace[k] = DecodeFixed16(p + block::kRetraceOffset + 2 * k);
  }
  list.retrace_depth = DecodeFixed16(p + block::kRetraceDepthOffset);
  if (list.retrace_depth < 0 || list.retrace_depth > kRetraceCapacity) list.retrace_depth = 0;
  list.paste_index = store::DecodeIndexEntry(std::span<const uint8_t, store::kIndexEntryBytes>(
      p + block::kPasteIndexOffset, store::kIndexEntryBytes));
  list.paste_data = store::DecodeDataRecord(std::span<const uint8_t, store::kDataRecordBytes>(
      p + block::kPasteDataOffset, store::kDataRecordBytes));
}

void SelectionMarks::Toggle(int position) {
  if (position < 1 || position > static_cast<int>(kSelectionMarksBytes)) return;
  marks[position - 1] = marks[position - 1] == 1 ? 0 : 1;
}

void SelectionMarks::RecountLastMarked(int count) {
  last_marked = 0;
  const int n = std::clamp(count, 0, static_cast<int>(kSelectionMarksBytes));
  // Searching downwards makes the first hit the highest: with marks at 2 and 5 and a count of 4,
  // the result is 2.
  for (int position = n; position >= 1; --position) {
    if (marks[position - 1] == 1) {
      last_marked = position;
      break;
    }
  }
}

int SelectionMarks::CountMarked(int count) const {
  const int n = std::clamp(count, 0, static_cast<int>(kSelectionMarksBytes));
  return static_cast<int>(std::count(marks.begin(), marks.begin() + n, uint8_t{1}));
}

void SelectionMarks::ClearAll(int count) {
  const int n = std::clamp(count, 0, static_cast<int>(kSelectionMarksBytes));
  // Marks beyond count stay as they are, so count has to cover the positions that were marked.
  std::fill(marks.begin(), marks.begin() + n, uint8_t{0});
  last_marked = 0;
}

void ListModes::SetSelectMode(bool on, SelectionMarks& marks, int count) {
  select_mode = on;
  marks.ClearAll(count);
}

void ListModes::StartJoin(int16_t source_slot) {
  join_mode = true;
  join_source = source_slot;
  join_opened_position = store::kNone;
}

// join_source keeps its old value, so it means something only while join_mode is set.
void ListModes::EndJoin() {
  join_mode = false;
  join_opened_position = store::kNone;
}

}  // namespace session
