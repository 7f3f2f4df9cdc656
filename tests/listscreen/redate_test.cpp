// Redate: the date typed in both orders (and reversed by "/D"), each part checked as it is
// left and the whole date once more, the writing into the marked records only, and a key
// that stops the writing part way.
#include "listscreen/redate.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "tests/listscreen/ops_fixture.h"

namespace {

using listtest::OpsTest;

// One typed dialog and its outcome. style and reversed together decide whether the day or the
// month is typed first, while day, month and year name the stored parts whatever that order. The
// three are compared only when written is true; otherwise the records must still hold 7/7/1977.
// beeps is checked in both cases.
struct DateCase {
  const char* name;
  config::DateOrder style;
  bool reversed;
  std::vector<std::string> keys;
  bool written;
  int day, month, year;
  int beeps;
};

// GoogleTest finds this through the namespace of DateCase and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) {
  *os << c.name;
}

class RedateDialog : public OpsTest, public testing::WithParamInterface<DateCase> {};

// Four records start as 7/7/1977 in slots 0 to 3. Marks are list positions counted from 1, so
// marking 1 and 3 picks slots 0 and 2, and slots 1 and 3 serve as the control.
TEST_P(RedateDialog, WritesTheDateIntoTheMarkedRecordsOnly) {
  const DateCase& c = GetParam();
  session_->settings.DateStyle = c.style;
  // Reversal works on the style just set, so it has to follow that assignment; both come before
  // the toolkit is made.
  if (c.reversed) config::ApplyReversedDateStyle(session_->settings);
  MakeToolkit();
  for (int i = 0; i < 4; ++i) Add(test_support::Numbered("k", i), 7, 7, 1977);
  Mark({1, 3});
  Keys(c.keys);

  const listscreen::RedateResult result = listscreen::Redate(*session_, 1);

  EXPECT_EQ(result.written, c.written);
  EXPECT_EQ(result.redated, c.written ? 2 : 0);
  EXPECT_EQ(device_->beeps, c.beeps);
  for (int slot : {0, 2}) {
    const store::Record r = Read(slot);
    EXPECT_EQ(r.index.day, c.written ? c.day : 7) << slot;
    EXPECT_EQ(r.index.month, c.written ? c.month : 7) << slot;
    EXPECT_EQ(r.index.year, c.written ? c.year : 1977) << slot;
  }
  // No case writes month 7, so a date that strayed into an unmarked record would show here.
  for (int slot : {1, 3}) EXPECT_EQ(Read(slot).index.month, 7) << slot;
  EXPECT_EQ(marks_->CountMarked(items_->count), 2);  // the marks stay
  if (c.written) {
    EXPECT_EQ(db_->current, Read(0));  // HomeItem's record again
  }
  ExpectSound();
}

// Keys act on the text already in a part, so corrections build on what was refused. In
// DayAboveThirtyOneStays, 32 is refused with a beep, Backspace leaves 3, and 3 is accepted. In
// ThirtyFirstOfAprilMonthFirst the refusal returns to the month; Tab keeps the 4, Backspace cuts
// 31 to 3 and the typed 0 makes 30. In YearNotANumberStays, 19a becomes 19 and then 199. Shift-Tab
// from the first part wraps to the year, and from there goes to the second part.
const DateCase kDateCases[] = {
    {"UkDayFirst",
     config::DateOrder::UK,
     false,
     {"'25", "Tab", "'12", "Tab", "'1999", "Enter"},
     true,
     25,
     12,
     1999,
     0},
    {"UsMonthFirst",
     config::DateOrder::US,
     false,
     {"'12", "Tab", "'25", "Tab", "'1999", "Enter"},
     true,
     25,
     12,
     1999,
     0},
    {"UkReversedIsMonthFirst",
     config::DateOrder::UK,
     true,
     {"'12", "Enter", "'25", "Enter", "'1999", "Enter"},
     true,
     25,
     12,
     1999,
     0},
    {"UsReversedIsDayFirst",
     config::DateOrder::US,
     true,
     {"'25", "Tab", "'12", "Tab", "'1999", "Enter"},
     true,
     25,
     12,
     1999,
     0},
    {"AllEmptyIsNoDate",
     config::DateOrder::UK,
     false,
     {"Enter", "Enter", "Enter"},
     true,
     0,
     0,
     0,
     0},
    {"YearWithoutDayAndMonth",
     config::DateOrder::UK,
     false,
     {"Tab", "Tab", "'1850", "Enter"},
     true,
     0,
     0,
     1850,
     0},
    {"TwentyNinthOfFebruaryInAnyYear",
     config::DateOrder::UK,
     false,
     {"'29", "Tab", "'2", "Tab", "'1999", "Enter"},
     true,
     29,
     2,
     1999,
     0},
    // The pair is refused and the first part edited again.
    {"ThirtyFirstOfAprilGoesBackToTheDay",
     config::DateOrder::UK,
     false,
     {"'31", "Tab", "'4", "Tab", "Backspace", "Backspace", "'30", "Tab", "Tab", "'2000", "Enter"},
     true,
     30,
     4,
     2000,
     1},
    {"ThirtyFirstOfAprilMonthFirst",
     config::DateOrder::US,
     false,
     {"'4", "Tab", "'31", "Tab", "Tab", "Backspace", "'0", "Tab", "'2000", "Enter"},
     true,
     30,
     4,
     2000,
     1},
    {"DayAboveThirtyOneStays",
     config::DateOrder::UK,
     false,
     {"'32", "Tab", "Backspace", "Tab", "'1", "Tab", "Enter"},
     true,
     3,
     1,
     0,
     1},
    {"MonthFirstAboveTwelveStays",
     config::DateOrder::US,
     false,
     {"'13", "Tab", "Backspace", "Tab", "'3", "Tab", "Enter"},
     true,
     3,
     1,
     0,
     1},
    {"DayWithoutMonthRefused",
     config::DateOrder::UK,
     false,
     {"'5", "Tab", "Tab", "Backspace", "Tab", "Tab", "Enter"},
     true,
     0,
     0,
     0,
     1},
    {"YearNotANumberStays",
     config::DateOrder::UK,
     false,
     {"Tab", "Tab", "'19a", "Enter", "Backspace", "'9", "Enter"},
     true,
     0,
     0,
     199,
     1},
    {"PreviousFromTheFirstGoesToTheYear",
     config::DateOrder::UK,
     false,
     {"'1", "Shift-Tab", "'1234", "Shift-Tab", "'2", "F2"},
     true,
     1,
     2,
     1234,
     0},
    {"F2AcceptsFromAnyPart",
     config::DateOrder::UK,
     false,
     {"'5", "Tab", "'6", "F2"},
     true,
     5,
     6,
     0,
     0},
    {"ClickAccepts",
     config::DateOrder::UK,
     false,
     {"'5", "Tab", "'6", "@100,400"},
     true,
     5,
     6,
     0,
     0},
    {"EscCancels", config::DateOrder::UK, false, {"'5", "Tab", "'6", "Esc"}, false, 0, 0, 0, 0},
    {"QuitCancels", config::DateOrder::UK, false, {"'5", "Tab", "Quit"}, false, 0, 0, 0, 0},
    // Each part passed when it was left; the day changed afterwards fails the last check.
    {"LastCheckRefusesAChangedDay",
     config::DateOrder::UK,
     false,
     {"'30", "Tab", "'4", "Tab", "Shift-Tab", "Shift-Tab", "Backspace", "Backspace", "'31", "F2"},
     false,
     0,
     0,
     0,
     1},
};

// The name field becomes part of the test's name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, RedateDialog, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Slots 0 to 5 stand at positions 1 to 6, and the two appended entries at 7 and 8. The marks
// therefore name slots 0, 1, the deleted 4, the impossible 5000, and 1 again.
TEST_F(OpsTest, RedateMovesRecordsToTheirNewChainAndPassesOverDeadItems) {
  AddRecords(6);
  ASSERT_TRUE(store::DeleteRecordAt(*db_, 4));  // still listed at position 5
  items_->Append(5000);                         // a slot outside the files
  items_->Append(1);                            // listed twice
  Mark({1, 2, 5, 7, 8});
  Keys({"'3", "Tab", "'9", "Tab", "'2001", "Enter"});

  const listscreen::RedateResult result = listscreen::Redate(*session_, 2);

  // The count is of writes, not of different records: slot 0 once and slot 1 twice.
  EXPECT_EQ(result.redated, 3);  // slot 1 twice
  // Two entries are passed over, yet the whole command beeps once.
  EXPECT_EQ(device_->beeps, 1);
  for (int slot : {0, 1}) {
    EXPECT_EQ(Read(slot).index.day, 3);
    EXPECT_EQ(Read(slot).index.month, 9);
  }
  EXPECT_EQ(Read(4).index.status, store::kStatusDeleted);
  // Slot 2 was not marked and keeps the month AddRecords gave it, 1 + 2 % 12 = 3.
  EXPECT_EQ(Read(2).index.month, 3);
  ExpectSound();
}

// All five records are marked, but the key arrives before the third, so slots 0 and 1 get the new
// date and slots 2 to 4 keep theirs. What was written before the stop is not undone.
TEST_F(OpsTest, RedateStoppedByAKeyLeavesTheRestAsTheyWere) {
  AddRecords(5);
  Mark({1, 2, 3, 4, 5});
  Keys({"'3", "Tab", "'9", "Tab", "'2001", "Enter"});
  device_->interrupt_at = 3;  // the key is there before the third record

  const listscreen::RedateResult result = listscreen::Redate(*session_, 1);

  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.redated, 2);
  for (int slot = 0; slot < 5; ++slot) {
    // AddRecords gives slots 0 to 4 the months 1 to 5, none of them 9, so old and new dates cannot
    // be confused.
    EXPECT_EQ(Read(slot).index.month, slot < 2 ? 9 : 1 + slot % 12) << slot;
  }
  // A stop clears no marks, not even those of the two records already redated.
  EXPECT_EQ(marks_->CountMarked(items_->count), 5);
  EXPECT_TRUE(device_->KeyWaiting());  // left for the LIST screen
  ExpectSound();
}

}  // namespace
