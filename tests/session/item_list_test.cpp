// The ItemList model: the block layout of the list file, Remove slot, the retrace stack and
// the selection marks.
#include "session/item_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "store/bytes.h"

namespace {

using session::ItemList;
using Block = std::array<uint8_t, session::kItemListBlockBytes>;

std::unique_ptr<ItemList> ListOf(const std::vector<int16_t>& slots, int current) {
  auto list = std::make_unique<ItemList>();
  for (int16_t s : slots) list->Append(s);
  list->current = current;
  return list;
}

std::vector<int16_t> Entries(const ItemList& list) {
  std::vector<int16_t> entries;
  for (int k = 1; k <= list.count; ++k) entries.push_back(list.Entry(k));
  return entries;
}

TEST(ItemListBlock, FieldsLandAtTheirOffsets) {
  auto list = ListOf({7, 300, -2}, 2);
  list->PushRetrace(11);
  list->PushRetrace(12);
  list->paste_source = 44;
  list->paste_index.key.Set("PASTE");
  list->paste_data.topic.Set("TOPIC");
  auto block = std::make_unique<Block>();
  session::EncodeItemListBlock(*list, *block);
  const uint8_t* p = block->data();
  EXPECT_EQ(store::DecodeFixed16(p + 0), 7);
  EXPECT_EQ(store::DecodeFixed16(p + 2), 300);
  EXPECT_EQ(store::DecodeFixed16(p + 4), -2);
  EXPECT_EQ(store::DecodeFixed16(p + 64000), 2);  // current
  EXPECT_EQ(store::DecodeFixed16(p + 64002), 3);  // count
  EXPECT_EQ(store::DecodeFixed16(p + 64004), 44);
  EXPECT_EQ(store::DecodeFixed16(p + 64006), 2);
  EXPECT_EQ(store::DecodeFixed16(p + 64008), 11);
  EXPECT_EQ(store::DecodeFixed16(p + 64010), 12);
  EXPECT_EQ(p[64520 + 9], 5);  // Key length of the PasteBuffer's IndexEntry
  EXPECT_EQ(p[64520 + 10], 'P');
  EXPECT_EQ(p[64578 + 21], 5);  // Topic length of its DataRecord
  EXPECT_EQ(p[64578 + 22], 'T');
}

// A valid block read back and written again is the same, byte for byte.
TEST(ItemListBlock, RoundTripIsByteExact) {
  std::mt19937 random(3);
  auto block = std::make_unique<Block>();
  for (auto& b : *block) b = static_cast<uint8_t>(random());
  store::EncodeFixed16(block->data() + 64000, 17);    // current
  store::EncodeFixed16(block->data() + 64002, 1000);  // count
  store::EncodeFixed16(block->data() + 64006, 256);   // retrace depth
  auto list = std::make_unique<ItemList>();
  session::DecodeItemListBlock(*block, *list);
  EXPECT_EQ(list->count, 1000);
  EXPECT_EQ(list->current, 17);
  EXPECT_EQ(list->retrace_depth, 256);
  auto again = std::make_unique<Block>();
  session::EncodeItemListBlock(*list, *again);
  EXPECT_EQ(*block, *again);
}

TEST(ItemListBlock, ImpossibleValuesGiveAnEmptyListOrStack) {
  struct Case {
    int16_t current, count, depth;
    int expected_count, expected_current, expected_depth;
  };
  const Case cases[] = {
      {5, 4, 3, 0, 0, 3},      // current beyond count
      {-1, 4, 3, 0, 0, 3},     // negative current
      {1, 32001, 0, 0, 0, 0},  // count beyond capacity
      {0, -5, 0, 0, 0, 0},     // negative count
      {2, 4, 257, 4, 2, 0},    // retrace deeper than its 256 places
      {0, 4, -1, 4, 0, 0},     // current 0 with items is kept
  };
  for (const Case& c : cases) {
    auto block = std::make_unique<Block>();
    store::EncodeFixed16(block->data() + 64000, c.current);
    store::EncodeFixed16(block->data() + 64002, c.count);
    store::EncodeFixed16(block->data() + 64006, c.depth);
    auto list = std::make_unique<ItemList>();
    session::DecodeItemListBlock(*block, *list);
    EXPECT_EQ(list->count, c.expected_count) << c.current << "/" << c.count;
    EXPECT_EQ(list->current, c.expected_current) << c.current << "/" << c.count;
    EXPECT_EQ(list->retrace_depth, c.expected_depth) << c.depth;
  }
}

TEST(ItemListBlock, PasteSourceOtherThanNoneMarksThePasteBufferFilled) {
  for (const int16_t source : {int16_t{32767}, int16_t{0}, int16_t{99}}) {
    auto block = std::make_unique<Block>();
    store::EncodeFixed16(block->data() + 64004, source);
    auto list = std::make_unique<ItemList>();
    session::DecodeItemListBlock(*block, *list);
    EXPECT_EQ(list->paste_filled(), source != 32767);
    EXPECT_EQ(list->paste_source, source);
  }
}

TEST(ItemList, RemoveSlot) {
  struct Case {
    std::vector<int16_t> slots;
    int current;
    int16_t removed;
    std::vector<int16_t> left;
    int new_current;
  };
  const Case cases[] = {
      // Three occurrences, current on the second: old current minus 2.
      {{1, 9, 2, 9, 3, 9}, 4, 9, {1, 2, 3}, 2},
      // Current on the first occurrence at position 1: at least 1.
      {{9, 1, 9}, 1, 9, {1}, 1},
      // Occurrences only after the current position: current stays.
      {{1, 2, 9, 9}, 2, 9, {1, 2}, 2},
      // The last item removed: at most the new count.
      {{1, 2, 9}, 3, 9, {1, 2}, 2},
      // The only item: empty list.
      {{9}, 1, 9, {}, 0},
      // Not in the list: nothing changes.
      {{1, 2, 3}, 2, 9, {1, 2, 3}, 2},
  };
  for (const Case& c : cases) {
    auto list = ListOf(c.slots, c.current);
    list->Remove(c.removed);
    EXPECT_EQ(Entries(*list), c.left);
    EXPECT_EQ(list->current, c.new_current);
  }
}

TEST(ItemList, AppendStopsAtCapacity) {
  auto list = std::make_unique<ItemList>();
  for (int k = 0; k < session::kItemListCapacity; ++k) {
    ASSERT_TRUE(list->AppendAndMakeCurrent(static_cast<int16_t>(k)));
  }
  EXPECT_FALSE(list->Append(5));
  EXPECT_EQ(list->count, 32000);
  EXPECT_EQ(list->current, 32000);
  EXPECT_EQ(list->CurrentSlot(), 31999);
  // Positions outside the block never reach past it.
  EXPECT_EQ(list->Entry(0), 32767);
  EXPECT_EQ(list->Entry(32001), 32767);
}

TEST(ItemList, RetraceOverflowDropsTheOldest) {
  auto list = std::make_unique<ItemList>();
  for (int k = 0; k < 256; ++k) list->PushRetrace(static_cast<int16_t>(k));
  list->PushRetrace(1000);
  EXPECT_EQ(list->retrace_depth, 256);
  EXPECT_EQ(list->retrace[0], 1);  // slot 0, the oldest, is gone
  EXPECT_EQ(list->PopRetrace(), 1000);
  EXPECT_EQ(list->PopRetrace(), 255);
  EXPECT_EQ(list->retrace_depth, 254);
}

TEST(ItemList, RetraceRemovesEveryOccurrenceOfADeletedSlot) {
  auto list = std::make_unique<ItemList>();
  for (int16_t s : {4, 7, 4, 8, 4}) list->PushRetrace(s);
  list->RemoveFromRetrace(4);
  EXPECT_EQ(list->retrace_depth, 2);
  EXPECT_EQ(list->PopRetrace(), 8);
  EXPECT_EQ(list->PopRetrace(), 7);
  EXPECT_EQ(list->PopRetrace(), std::nullopt);
}

TEST(SelectionMarks, LastMarkedCountAndModes) {
  auto marks = std::make_unique<session::SelectionMarks>();
  marks->Toggle(3);
  marks->Toggle(10);
  marks->Toggle(12);
  marks->Toggle(12);
  marks->RecountLastMarked(20);
  EXPECT_EQ(marks->last_marked, 10);
  EXPECT_EQ(marks->CountMarked(20), 2);
  marks->RecountLastMarked(5);  // only positions 1..count count
  EXPECT_EQ(marks->last_marked, 3);
  EXPECT_FALSE(marks->Marked(0));
  EXPECT_FALSE(marks->Marked(32001));

  session::ListModes modes;
  modes.SetSelectMode(true, *marks, 20);
  EXPECT_TRUE(modes.select_mode);
  EXPECT_EQ(marks->CountMarked(20), 0);
  EXPECT_EQ(marks->last_marked, 0);

  modes.StartJoin(5);
  modes.join_opened_position = 3;
  EXPECT_TRUE(modes.join_mode);
  EXPECT_EQ(modes.join_source, 5);
  modes.EndJoin();
  EXPECT_FALSE(modes.join_mode);
  EXPECT_EQ(modes.join_opened_position, 32767);
}

}  // namespace
