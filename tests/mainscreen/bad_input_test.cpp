// Damaged records: text lengths above their capacity, joins naming deleted slots or slots
// outside the files, item slots outside the files. Shown or refused, never read out of
// bounds; what is written back is within capacity.
#include "main_fixture.h"
#include "session/paste.h"

namespace maintest {
namespace {

using namespace mainscreen;

class BadInputTest : public MainTest {};

TEST_F(BadInputTest, OverlongTextLengthsAreShownCutAndWrittenBackWithinCapacity) {
  const int slot = Add(Texts{.topic = "t", .key = "k", .note1 = "n", .program = "P"});
  store::Record r = Read(slot);
  r.data.topic.length = 200;
  r.index.key.length = 255;
  r.data.note_line1.length = 63;
  r.data.program.length = 41;
  r.data.parameters.length = 255;
  ASSERT_TRUE(store::WriteRecord(*db_, slot, r));
  DrawScreen();
  EXPECT_EQ(ctx_->screen.fields[session::field::kTopic].text.size(), 20u);
  EXPECT_EQ(ctx_->screen.fields[session::field::kKey].text.size(), 48u);
  Keys({"'x", "F2"});
  ASSERT_TRUE(ModifyShownRecord(*ctx_));
  const store::Record back = Read(slot);
  EXPECT_EQ(back.data.topic.length, 20);
  EXPECT_EQ(back.index.key.length, 48);
  EXPECT_EQ(back.data.note_line1.length, 62);
  EXPECT_EQ(back.data.program.length, 40);
  EXPECT_EQ(back.data.parameters.length, 50);

  // Breaking a join writes the record's DataRecord back within capacity as well.
  const int other = Add("o");
  JoinDirectly(slot, other);
  r = Read(slot);
  r.data.supp1.length = 99;
  ASSERT_TRUE(store::WriteRecord(*db_, slot, r));
  MakeCurrent(slot);
  ShowRecord(*ctx_);
  ASSERT_TRUE(BreakJoin(*ctx_));
  EXPECT_EQ(Read(slot).data.supp1.length, 20);
  EXPECT_TRUE(reporter_->operations.empty());
  EXPECT_EQ(reporter_->corruptions, 0);
}

TEST_F(BadInputTest, JoinsToDeletedAndMissingSlotsShowEmptyRowsThatCannotBeFollowed) {
  const int gone = Add("gone");
  const int live = Add("live");
  const int slot = Add("shown");
  store::Record r = Read(slot);
  r.data.joins = {static_cast<int16_t>(gone),
                  9999,
                  -5,
                  static_cast<int16_t>(live),
                  store::kNone,
                  store::kNone,
                  store::kNone,
                  store::kNone};
  ASSERT_TRUE(store::WriteRecord(*db_, slot, r));
  items_->current = 1;
  ASSERT_TRUE(DeleteShownRecord(*ctx_));  // "gone" is deleted; "shown"'s join stays
  MakeCurrent(slot);
  DrawScreen();
  const JoinsState& j = ctx_->screen.joins;
  ASSERT_EQ(j.count, 4);
  for (int row = 0; row < 3; ++row) {
    EXPECT_FALSE(j.rows[row].valid) << row;
    EXPECT_EQ(j.rows[row].text, "") << row;
  }
  EXPECT_EQ(j.rows[3].text, "live");
  FollowJoin(*ctx_);  // row 1: the deleted record
  EXPECT_EQ(device_->beeps, 1);
  EXPECT_EQ(ctx_->screen.shown_slot, slot);
  MoveJoinHighlight(*ctx_, true);
  ASSERT_TRUE(BreakJoin(*ctx_));  // 9999: only the shown record changes
  EXPECT_EQ(Read(slot).data.joins[1], -5);
  EXPECT_EQ(j.highlighted, 2);  // now -5
  MoveJoinHighlight(*ctx_, true);
  EXPECT_EQ(j.highlighted, 3);
  FollowJoin(*ctx_);
  EXPECT_EQ(ctx_->screen.shown_slot, live);
  EXPECT_TRUE(reporter_->operations.empty());
  EXPECT_EQ(reporter_->corruptions, 0);
}

TEST_F(BadInputTest, AnItemSlotOutsideTheFilesShowsAnEmptyPanelAndIsRefused) {
  Add("a");
  items_->entries[0] = 5000;
  DrawScreen();
  EXPECT_EQ(ctx_->screen.shown_slot, store::kNone);
  EXPECT_FALSE(ModifyShownRecord(*ctx_));
  EXPECT_FALSE(DeleteShownRecord(*ctx_));
  EXPECT_FALSE(RedateToToday(*ctx_));
  ProgramBox(*ctx_, false);
  EXPECT_EQ(device_->beeps, 4);
  EXPECT_EQ(reporter_->corruptions, 0);
}

TEST_F(BadInputTest, ADeletedRecordLeftOnTheListShowsAnEmptyPanelAndOnlyDelTakesIt) {
  const int gone = Add("gone");
  const int kept = Add("kept");
  items_->current = 1;
  ASSERT_TRUE(store::DeleteRecordAt(*db_, gone));  // still on the list, as in a stale list file
  DrawScreen();
  EXPECT_EQ(ctx_->screen.shown_slot, store::kNone);
  EXPECT_FALSE(AnyPixel(55, 95, 214, 102, tk_->colours.TextColor));
  EXPECT_FALSE(AnyPixel(472, 145, 495, 152, tk_->colours.TextColor));  // no day "255"
  items_->paste_source = static_cast<int16_t>(kept);
  session::PasteChecks& checks = session_->carried.paste_marks;
  checks = {};
  checks[session::paste::kTopic] = 1;
  EXPECT_FALSE(ModifyShownRecord(*ctx_));
  EXPECT_FALSE(RedateToToday(*ctx_));
  EXPECT_FALSE(PasteRecord(*ctx_));
  ProgramBox(*ctx_, true);
  EXPECT_EQ(device_->beeps, 4);
  ASSERT_TRUE(DeleteShownRecord(*ctx_));  // takes it off the list and writes nothing
  EXPECT_EQ(items_->count, 1);
  EXPECT_EQ(ctx_->screen.shown_slot, kept);
  ExpectSound();
}

TEST_F(BadInputTest, DamagedDatesAreShownWithoutOverrunningTheirFields) {
  const int slot = Add(Texts{.topic = "t", .year = -3});
  store::Record r = Read(slot);
  r.index.year = 32767;
  ASSERT_TRUE(store::WriteIndexEntry(*db_, slot, r.index));
  DrawScreen();
  EXPECT_EQ(ctx_->screen.fields[session::field::kYear].text, "32767");
  // Nothing is drawn beyond the year field's four cells and its margin.
  EXPECT_FALSE(AnyPixel(593, 145, 607, 152, tk_->colours.TextColor));
}

}  // namespace
}  // namespace maintest
