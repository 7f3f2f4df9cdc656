// Deleting the marked records: the confirmation, HomeItem spared wherever it is listed, the
// list and the retrace stack without the deleted records, a key that stops it part way, and
// items that name no live record.
#include "listscreen/delete_marked.h"

#include <gtest/gtest.h>

#include "tests/listscreen/ops_fixture.h"

namespace {

using listtest::OpsTest;

// marked, home_item and home_after are positions counted from 1, while list_after holds slots
// counted from 0. With six fresh records position p lists slot p - 1, so marking 1, 3 and 5 with
// HomeItem at 2 deletes slots 0, 2 and 4 and leaves {1, 3, 5}, HomeItem now first.
struct DeleteCase {
  const char* name;
  std::vector<int> marked;
  int home_item;
  int interrupt_at;  // the check at which a key arrives, 0: none
  std::vector<int16_t> list_after;
  int home_after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeleteCase.
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class DeleteMarked : public OpsTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteMarked, DeletesTheMarkedRecordsButHomeItemAndTakesThemOffTheList) {
  const DeleteCase& c = GetParam();
  AddRecords(6);
  Mark(c.marked);
  device_->interrupt_at = c.interrupt_at;
  Keys({"Enter", "'x", "D"});  // Enter and other keys are passed over

  const listscreen::DeleteSelectedResult result =
      listscreen::DeleteSelected(*session_, c.home_item);

  ASSERT_TRUE(result.confirmed);
  EXPECT_EQ(Entries(), c.list_after);
  EXPECT_EQ(result.step.home_item, c.home_after);
  EXPECT_EQ(items_->current, c.home_after);
  EXPECT_EQ(result.step.stopped, c.interrupt_at != 0);
  // Each record is listed once here, so the shortening of the list equals the deletions:
  // StoppedPartWay gives 6 - 4 = 2.
  EXPECT_EQ(result.step.deleted, 6 - static_cast<int>(c.list_after.size()));
  for (int16_t slot = 0; slot < 6; ++slot) {
    const bool listed =
        std::find(c.list_after.begin(), c.list_after.end(), slot) != c.list_after.end();
    EXPECT_EQ(Live(slot), listed) << slot;
  }
  // Marks are positions, so one left after the entries close up would point at another record;
  // they are cleared even when a key stopped the run.
  EXPECT_EQ(marks_->CountMarked(32000), 0);
  EXPECT_EQ(marks_->last_marked, 0);
  EXPECT_EQ(reporter_->captions, 1);
  // A deleted record keeps its slot in the files, so the slot count does not fall.
  EXPECT_EQ(db_->slot_count, 6);
  ExpectSound();
}

const DeleteCase kDeleteCases[] = {
    {"HomeItemUnmarked", {1, 3, 5}, 2, 0, {1, 3, 5}, 1},
    {"HomeItemMarkedStays", {1, 3, 5}, 3, 0, {1, 2, 3, 5}, 2},
    {"OnlyHomeItemMarked", {4}, 4, 0, {0, 1, 2, 3, 4, 5}, 4},
    {"EveryItem", {1, 2, 3, 4, 5, 6}, 6, 0, {5}, 1},
    // The key arrives before the third marked record: the rest stay, listed and unmarked.
    {"StoppedPartWay", {1, 2, 4, 5, 6}, 3, 3, {2, 3, 4, 5}, 1},
    {"StoppedAtOnce", {1, 2}, 6, 1, {0, 1, 2, 3, 4, 5}, 6},
};

// The case name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteMarked, testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpsTest, DeleteCancelledChangesNothing) {
  AddRecords(3);
  Mark({1, 2});
  // The second round relies on the first having left the marks and records as they were.
  for (const char* key : {"Esc", "C"}) {
    Keys({"Enter", key});
    const listscreen::DeleteSelectedResult result = listscreen::DeleteSelected(*session_, 3);
    EXPECT_FALSE(result.confirmed) << key;
  }
  EXPECT_EQ(Entries(), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(marks_->CountMarked(3), 2);
  EXPECT_TRUE(Live(0) && Live(1));
  EXPECT_EQ(reporter_->captions, 0);
}

TEST_F(OpsTest, DeletedRecordsLeaveEveryPlaceTheyWereNamed) {
  AddRecords(4);
  items_->Append(1);  // listed twice, marked once
  items_->Append(2);  // HomeItem's record listed twice, this one marked
  for (int16_t slot : {1, 3, 1, 0, 1}) items_->PushRetrace(slot);
  // The items now list slots {0, 1, 2, 3, 1, 2}. Position 6 names the same slot as HomeItem at 3,
  // so that record is spared; only slot 1 goes, from positions 2 and 5, which moves HomeItem to 2.
  Mark({2, 6});

  const listscreen::DeleteMarkedResult result =
      listscreen::DeleteMarkedRecords(*session_, 3, nullptr);

  EXPECT_EQ(result.deleted, 1);
  EXPECT_EQ(Entries(), (std::vector<int16_t>{0, 2, 3, 2}));
  EXPECT_EQ(result.home_item, 2);
  EXPECT_TRUE(Live(2));
  EXPECT_EQ(std::vector<int16_t>(items_->retrace.begin(),
                                 items_->retrace.begin() + items_->retrace_depth),
            (std::vector<int16_t>{3, 0}));
  ExpectSound();
}

TEST_F(OpsTest, DeletePassesOverItemsNamingNoLiveRecord) {
  AddRecords(3);
  ASSERT_TRUE(store::DeleteRecordAt(*db_, 1));  // still listed at position 2
  items_->Append(-4);
  items_->Append(5000);
  Mark({1, 2, 4, 5});

  const listscreen::DeleteMarkedResult result =
      listscreen::DeleteMarkedRecords(*session_, 3, nullptr);

  // Only position 1 counts: slot 1 is already deleted, and -4 and 5000 lie outside the files.
  // Their entries stay listed, and the free count is 2 with the earlier deletion.
  EXPECT_EQ(result.deleted, 1);
  EXPECT_EQ(Entries(), (std::vector<int16_t>{1, 2, -4, 5000}));
  EXPECT_EQ(db_->lookup.free_count, 2);
  ExpectSound();
}

TEST_F(OpsTest, DeleteReportsEveryHundredth) {
  AddRecords(250);
  std::vector<int> marked;
  for (int p = 1; p <= 250; ++p) marked.push_back(p);
  Mark(marked);
  std::vector<int> shown;
  const listscreen::DeleteMarkedResult result = listscreen::DeleteMarkedRecords(
      *session_, 250, [&](int deleted) { shown.push_back(deleted); });
  // HomeItem at 250 is spared. The callback runs at 100 and 200 only, with no closing call for the
  // last 49.
  EXPECT_EQ(result.deleted, 249);
  EXPECT_EQ(shown, (std::vector<int>{100, 200}));
  EXPECT_EQ(Entries(), (std::vector<int16_t>{249}));
  ExpectSound();
}

}  // namespace
