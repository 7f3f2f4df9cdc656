// Stepping, joining, following, retracing, breaking and deleting on the MAIN screen.
#include <vector>

#include "main_fixture.h"
#include "tests/support/numbered.h"
#include "ui/status.h"

namespace maintest {
namespace {

using namespace mainscreen;

class JoinsTest : public MainTest {
 protected:
  std::vector<int16_t> Entries() const {
    return std::vector<int16_t>(items_->entries.begin(), items_->entries.begin() + items_->count);
  }
  int16_t S(int slot) const { return static_cast<int16_t>(slot); }
};

// (With fewer than 2 items, or in join mode, the command loop refuses the step.)
TEST_F(JoinsTest, StepWrapsAtBothEnds) {
  const int a = Add("a");
  const int b = Add("b"), c = Add("c");
  DrawScreen();  // on c, the third item
  StepItem(*ctx_, Direction::kNext);
  EXPECT_EQ(ctx_->screen.shown_slot, a);
  StepItem(*ctx_, Direction::kPrevious);
  EXPECT_EQ(ctx_->screen.shown_slot, c);
  StepItem(*ctx_, Direction::kPrevious);
  EXPECT_EQ(ctx_->screen.shown_slot, b);
  EXPECT_EQ(items_->retrace_depth, 3);
  EXPECT_EQ(items_->retrace[2], c);
  EXPECT_EQ(device_->beeps, 0);
}

TEST_F(JoinsTest, JoinFollowAndRetraceThroughARecordOutsideTheList) {
  const int a = Add("a"), b = Add("b");
  items_->Clear();
  items_->AppendAndMakeCurrent(S(a));
  items_->Append(S(b));
  const int c = Add("c");  // on the list as well; taken off again below
  items_->Remove(S(c));
  items_->current = 1;
  DrawScreen();

  StartJoin(*ctx_);
  ASSERT_TRUE(modes_->join_mode);
  EXPECT_EQ(modes_->join_source, a);
  EXPECT_TRUE(tk_->layout.main.join.down);
  ASSERT_TRUE(CompleteJoin(*ctx_, S(c)));
  EXPECT_FALSE(modes_->join_mode);
  EXPECT_FALSE(tk_->layout.main.join.down);
  EXPECT_EQ(JoinsOf(a), std::vector<int16_t>{S(c)});
  EXPECT_EQ(JoinsOf(c), std::vector<int16_t>{S(a)});

  // Picking a record already joined beeps and keeps join mode; so does picking the source.
  DrawScreen();
  StartJoin(*ctx_);
  EXPECT_FALSE(CompleteJoin(*ctx_, S(c)));
  EXPECT_FALSE(CompleteJoin(*ctx_, S(a)));
  EXPECT_TRUE(modes_->join_mode);
  EXPECT_EQ(device_->beeps, 2);
  CancelJoin(*ctx_);
  EXPECT_FALSE(modes_->join_mode);

  DrawScreen();
  EXPECT_EQ(ctx_->screen.joins.count, 1);
  EXPECT_EQ(ctx_->screen.joins.highlighted, 1);
  FollowJoin(*ctx_);  // c is not on the list: it takes the current entry's place
  EXPECT_EQ(Entries(), (std::vector<int16_t>{S(c), S(b)}));
  EXPECT_EQ(ctx_->screen.shown_slot, c);
  EXPECT_EQ(ctx_->screen.joins.origin, 1);  // the row back to a
  EXPECT_EQ(ctx_->screen.joins.highlighted, 1);
  Retrace(*ctx_);
  EXPECT_EQ(Entries(), (std::vector<int16_t>{S(a), S(b)}));
  EXPECT_EQ(ctx_->screen.shown_slot, a);
  EXPECT_EQ(items_->retrace_depth, 0);
  ExpectSound();
}

TEST_F(JoinsTest, FollowingAJoinToAListedRecordMakesItsItemCurrent) {
  const int a = Add("a"), b = Add("b"), c = Add("c");
  JoinDirectly(a, c);
  JoinDirectly(a, b);
  MakeCurrent(a);
  DrawScreen();
  MoveJoinHighlight(*ctx_, true);
  EXPECT_EQ(ctx_->screen.joins.highlighted, 2);
  FollowJoin(*ctx_);
  EXPECT_EQ(items_->current, 2);
  EXPECT_EQ(Entries(), (std::vector<int16_t>{S(a), S(b), S(c)}));
}

TEST_F(JoinsTest, HighlightWrapsAndAClickOnTheHighlightedRowFollowsIt) {
  const int a = Add("a"), b = Add("b"), c = Add("c"), d = Add("d");
  JoinDirectly(a, b);
  JoinDirectly(a, c);
  JoinDirectly(a, d);
  MakeCurrent(a);
  DrawScreen();
  MoveJoinHighlight(*ctx_, false);  // before row 1: the last join
  EXPECT_EQ(ctx_->screen.joins.highlighted, 3);
  MoveJoinHighlight(*ctx_, true);  // after the last: row 1
  EXPECT_EQ(ctx_->screen.joins.highlighted, 1);
  EXPECT_EQ(Pixel(39, 313), tk_->colours.TextColor);
  ClickJoinsPanelAt(*ctx_, 300 + 13 * 2);  // row 2
  EXPECT_EQ(ctx_->screen.joins.highlighted, 2);
  EXPECT_EQ(Pixel(39, 313), tk_->colours.DimmedText);
  EXPECT_EQ(Pixel(39, 326), tk_->colours.TextColor);
  ClickJoinsPanelAt(*ctx_, 300 + 13 * 5);  // beyond the last join: ignored
  EXPECT_EQ(ctx_->screen.joins.highlighted, 2);
  EXPECT_EQ(ctx_->screen.shown_slot, a);
  ClickJoinsPanelAt(*ctx_, 300 + 13 * 2);  // the highlighted row: followed
  EXPECT_EQ(ctx_->screen.shown_slot, c);
  // c's only join points back to a: highlighted and origin, drawn in TextColor.
  EXPECT_EQ(ctx_->screen.joins.origin, 1);
  // Moving off the origin row shows it in UnderLines.
  JoinDirectly(c, d);
  ShowRecord(*ctx_);
  MoveJoinHighlight(*ctx_, true);
  EXPECT_EQ(Pixel(39, 313), tk_->colours.UnderLines);
}

// (Enter without joins, and Join on a record with eight joins, the command loop refuses.)
TEST_F(JoinsTest, APickedRecordWithEightJoinsIsRefused) {
  const int a = Add("a");
  for (int i = 0; i < 8; ++i) JoinDirectly(a, Add(test_support::Numbered("j", i)));
  MakeCurrent(a);
  ShowRecord(*ctx_);
  EXPECT_EQ(ctx_->screen.joins.count, 8);
  const int b = Add("b");
  MakeCurrent(b);
  ShowRecord(*ctx_);
  StartJoin(*ctx_);
  ASSERT_TRUE(modes_->join_mode);
  EXPECT_FALSE(CompleteJoin(*ctx_, S(a)));
  EXPECT_TRUE(modes_->join_mode);
  EXPECT_EQ(device_->beeps, 1);
}

// The stack keeps the newest 256 (the loop says "Fully retraced" once it is empty).
TEST_F(JoinsTest, RetraceKeepsTheNewest256) {
  const int a = Add("a"), b = Add("b");
  JoinDirectly(a, b);
  MakeCurrent(a);
  DrawScreen();
  for (int i = 0; i < 300; ++i) FollowJoin(*ctx_);  // a, b, a, b ... pushed
  EXPECT_EQ(items_->retrace_depth, 256);
  EXPECT_EQ(device_->beeps, 0);
  for (int i = 0; i < 256; ++i) Retrace(*ctx_);
  EXPECT_EQ(device_->beeps, 0);
  // The last 256 of the 300 pushes: push 44 (of a, pushed at even steps) came first.
  EXPECT_EQ(ctx_->screen.shown_slot, a);
  EXPECT_EQ(items_->retrace_depth, 0);
}

TEST_F(JoinsTest, BreakRemovesTheHighlightedJoinFromBothRecords) {
  const int a = Add("a"), b = Add("b"), c = Add("c"), d = Add("d");
  JoinDirectly(a, b);
  JoinDirectly(a, c);
  JoinDirectly(a, d);
  JoinDirectly(c, b);
  MakeCurrent(a);
  DrawScreen();
  EXPECT_FALSE(CanBreak(*ctx_) && modes_->join_mode);
  MoveJoinHighlight(*ctx_, true);  // c
  ASSERT_TRUE(BreakJoin(*ctx_));
  EXPECT_EQ(JoinsOf(a), (std::vector<int16_t>{S(b), S(d)}));
  EXPECT_EQ(JoinsOf(c), std::vector<int16_t>{S(b)});
  EXPECT_EQ(ctx_->screen.joins.count, 2);
  EXPECT_EQ(ctx_->screen.joins.highlighted, 2);  // now d
  EXPECT_EQ(ctx_->screen.joins.rows[1].slot, d);
  EXPECT_FALSE(AnyPixel(56, 336, 311, 343, tk_->colours.DimmedText));  // row 3 emptied
  ASSERT_TRUE(BreakJoin(*ctx_));  // the last row: the highlight stays in range
  EXPECT_EQ(ctx_->screen.joins.highlighted, 1);
  ASSERT_TRUE(BreakJoin(*ctx_));
  EXPECT_EQ(ctx_->screen.joins.highlighted, kNoRow);
  EXPECT_FALSE(CanBreak(*ctx_));
  EXPECT_FALSE(BreakJoin(*ctx_));
  EXPECT_EQ(device_->beeps, 1);
  ExpectSound();
}

TEST_F(JoinsTest, DeleteRemovesEveryRetraceEntryOfTheRecord) {
  const int a = Add("a"), b = Add("b"), c = Add("c");
  JoinDirectly(b, c);
  MakeCurrent(a);
  DrawScreen();
  StepItem(*ctx_, Direction::kNext);  // pushes a
  StepItem(*ctx_, Direction::kNext);  // pushes b
  StepItem(*ctx_, Direction::kNext);  // pushes c, back on a
  StepItem(*ctx_, Direction::kNext);  // pushes a, on b
  ASSERT_EQ(items_->retrace_depth, 4);
  ASSERT_TRUE(CanDelete(*ctx_));
  ASSERT_TRUE(DeleteShownRecord(*ctx_));  // b
  EXPECT_EQ(Entries(), (std::vector<int16_t>{S(a), S(c)}));
  EXPECT_EQ(items_->retrace_depth, 3);
  for (int i = 0; i < items_->retrace_depth; ++i) EXPECT_NE(items_->retrace[i], b);
  EXPECT_EQ(ctx_->screen.shown_slot, a);  // the item before the deleted one
  EXPECT_EQ(JoinsOf(c), std::vector<int16_t>{});
  EXPECT_EQ(tk_->status_shown, ui::status::kWait);
  ASSERT_TRUE(DeleteShownRecord(*ctx_));  // a, the first: the new first is shown
  EXPECT_EQ(ctx_->screen.shown_slot, c);
  ASSERT_TRUE(DeleteShownRecord(*ctx_));
  EXPECT_EQ(items_->count, 0);
  EXPECT_EQ(ctx_->screen.shown_slot, store::kNone);
  EXPECT_FALSE(DeleteShownRecord(*ctx_));
  EXPECT_EQ(device_->beeps, 1);
  ExpectSound();
}

}  // namespace
}  // namespace maintest
