// The Get panel run in-process on a headless device with queued keys and clicks: each row is
// what the user does and what the ItemList holds afterwards.
#include "retrieval/get_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/text.h"
#include "retrieval/date_picker.h"
#include "tests/retrieval/get_fixture.h"
#include "ui/layout.h"

namespace gettest {
namespace {

// One row of the table: the tokens are queued as input, and the other members are compared with
// the outcome, the ItemList and the beep count once the panel has ended. Empty slots stand for the
// previous list, so a row that finds records must name them.
struct Visit {
  const char* name;
  std::vector<std::string> tokens;
  bool found, cancelled;
  std::vector<int> slots;  // empty: the previous list is back
  int beeps = 0;
};

// Calendar cells, at their corners plus a few pixels.
std::string DayCell(int day) {
  // Seven days to a row, in cells 26 pixels wide and 12 high. Day 30 is column 1 of row 4, so the
  // click lands at 55 + 26 + 5 = 86 across and 215 + 48 + 5 = 268 down.
  return test_support::ClickToken(55 + ((day - 1) % 7) * 26 + 5, 215 + ((day - 1) / 7) * 12 + 5);
}
std::string MonthCell(int month) {
  // Months stand four to a row in cells of 49 by 24 pixels. March is column 2 of row 0, which
  // gives 270 + 98 + 10 = 378 across and 215 down.
  return test_support::ClickToken(270 + ((month - 1) % 4) * 49 + 10,
                                  210 + ((month - 1) / 4) * 24 + 5);
}
const std::string kOkClick = test_support::ClickToken(540, 235);  // the seventh button

// The 38 slots left after SetUp has deleted 18 and 19, in ascending order.
std::vector<int> AllLive() {
  std::vector<int> slots;
  for (int s = 0; s < kSlots; ++s) {
    if (s != 18 && s != 19) slots.push_back(s);
  }
  return slots;
}

// The picker opens on 1 January with the focus on the days, so Tab, Right, Tab, Left goes to the
// months, picks February, returns to the days and wraps from 1 to 29. Single-date rows expect
// records in the order found, not in slot order: all days of February give slot 9 for the 1st, 10
// for the 28th, then 6, 7 and 8 for the 29th.
const std::vector<Visit>& Visits() {
  static const std::vector<Visit> visits = {
      {"key", {"'K", "'ab", "Enter"}, true, false, {3, 4, 7}},
      {"topic", {"'t", "'garden", "Enter"}, true, false, {0, 1, 2}},
      {"key abandoned", {"'K", "'ab", "Esc", "'C"}, false, true, {}},
      {"empty key stays", {"'K", "Enter", "Esc"}, false, true, {}},
      {"key nothing found", {"'K", "'zz", "Enter"}, false, false, {}},
      {"all", {"'A"}, true, false, AllLive()},
      {"record between blanks", {"'R", "' 17 ", "Enter"}, true, false, {16}},
      {"record 99999", {"'R", "'99999", "Enter"}, false, false, {}},
      {"record range by Tab",
       {"'N", "'20", "Tab", "'5", "Enter"},
       true,
       false,
       {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
      {"record range abandoned", {"'N", "'20", "Enter", "Esc", "'C"}, false, true, {}},
      {"help then cancel", {"'H", "' ", "F1", "' ", "Esc"}, false, true, {}},
      {"date opens on 1 January, any year", {"'D", "'O"}, true, false, {15}},
      {"29 February by keys",
       {"'D", "Tab", "Right", "Tab", "Left", "Enter"},
       true,
       false,
       {6, 7, 8}},
      {"all days of February", {"'D", "Tab", "Right", "'A", "'O"}, true, false, {9, 10, 6, 7, 8}},
      {"31st of every month in 1996",
       {"'D", "Left", "'T", "'Y", "'1996", "Enter", "'O"},
       true,
       false,
       {13}},
      {"undated in 1996", {"'D", "'U", "'Y", "'1996", "Enter", "'O"}, true, false, {3, 4}},
      {"pick Day while undated beeps", {"'D", "'U", "'D", "'O"}, true, false, {3, 4, 5}, 1},
      {"set Year abandoned keeps the year", {"'D", "'Y", "'1992", "Esc", "'O"}, true, false, {15}},
      {"clicks on the calendars",
       {"'D", MonthCell(3), DayCell(15), kOkClick},
       true,
       false,
       {0, 1, 2}},
      {"a day February lacks beeps", {"'D", MonthCell(2), DayCell(30), "'O"}, true, false, {9}, 1},
      {"picker cancelled", {"'D", "Esc", "'C"}, false, true, {}},
      {"range 1995",
       {"'E", "'Y", "'1995", "Enter", "'O", "Left", "Tab", "Left", "'Y", "'1995", "Enter", "'O"},
       true,
       false,
       {2, 14, 15}},
      {"range 1995 reversed",
       {"'E", "Left", "Tab", "Left", "'Y", "'1995", "Enter", "'O", "'Y", "'1995", "Enter", "'O"},
       true,
       false,
       {2, 14, 15}},
      {"range needs a year, takes no switch",
       {"'E", "'O", "'U", "'A", "Esc", "'C"},
       false,
       true,
       {},
       3},
      {"range cancelled on the second date",
       {"'E", "'Y", "'1995", "Enter", "'O", "Esc", "'C"},
       false,
       true,
       {}},
  };
  return visits;
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Visit. Without it a failure would show the row's raw bytes instead of its name.
void PrintTo(const Visit& v, std::ostream* os) {
  *os << v.name;
}

// Each row runs as its own test with its own SetUp, so the database, the previous list and the
// beep count start afresh and rows cannot affect one another.
class GetPanelVisits : public GetTest, public testing::WithParamInterface<Visit> {};

TEST_P(GetPanelVisits, LeaveTheListTheyAskFor) {
  const Visit& v = GetParam();
  // The input has to be waiting before RunGet is called, because the call returns only when the
  // panel has ended.
  Keys(v.tokens);
  const session::GetOutcome outcome = retrieval::RunGet(*s_);
  EXPECT_EQ(outcome.found, v.found);
  EXPECT_EQ(outcome.cancelled, v.cancelled);
  // The position is checked as well as the entries: a Get that fails or is cancelled must leave
  // the list at position 2, not at its first item.
  if (v.slots.empty()) {
    EXPECT_TRUE(PreviousListIsBack()) << testing::PrintToString(Slots());
  } else {
    EXPECT_EQ(Slots(), v.slots);
  }
  EXPECT_EQ(device_->beeps, v.beeps);
  // The panel gives the buttons their Get labels back.
  EXPECT_EQ(s_->tk().layout.dialogs.get.choices[0].label, "Topic");
}

// Test names may hold only letters, digits and underscores and must be unique in the suite. The
// row index keeps them unique, and other characters turn into underscores, so "key abandoned" ends
// as key_abandoned.
std::string VisitName(const testing::TestParamInfo<Visit>& info) {
  std::string name = test_support::Numbered("v", static_cast<long long>(info.index));
  name += '_';
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, GetPanelVisits, testing::ValuesIn(Visits()), VisitName);

// A request to end cancels the panel wherever it comes, a text typed into an editor included
// (the editor stores it, but nothing is retrieved with it).
TEST_F(GetTest, RequestToEndCancelsThePanel) {
  for (const std::vector<std::string>& tokens : {std::vector<std::string>{"Quit"},
                                                 {"'K", "'ab", "Quit"},
                                                 {"'R", "'3", "Quit"},
                                                 {"'N", "'3", "Tab", "'4", "Quit"},
                                                 {"'D", "Quit"},
                                                 {"'E", "'Y", "'1995", "Quit"}}) {
    // A failure is traced by the number of tokens in its row, for example 5 for the record range.
    SCOPED_TRACE(tokens.size());
    // The old session must go first: the assignment in SetUp builds the new TempSession before it
    // releases the one it replaces, so without this line two would exist at once.
    temp_.reset();
    SetUp();
    Keys(tokens);
    const session::GetOutcome outcome = retrieval::RunGet(*s_);
    // Both flags matter, since a search that merely finds nothing leaves found and cancelled both
    // false.
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.found);
    EXPECT_TRUE(PreviousListIsBack());
  }
}

// A single date goes back to the record panel's date fields as asked; other Gets leave them.
TEST_F(GetTest, AskedDateGoesBackForTheRecordPanel) {
  // Placeholder texts that no date would produce, so an untouched field can be told from a written
  // one.
  retrieval::DateTexts date{"x", "y", "z"};
  Keys({"'D", "'A", "Tab", "Right", "'O"});
  EXPECT_TRUE(retrieval::RunGet(*s_, &date).found);
  // The wildcard for the day is a star and a blank, two characters like a day number, while the
  // year that was never set comes back as a bare star.
  EXPECT_EQ(date.day, "* ");
  EXPECT_EQ(date.month, "02");
  EXPECT_EQ(date.year, "*");
  date = {"x", "y", "z"};
  Keys({"'K", "'ab", "Enter"});
  EXPECT_TRUE(retrieval::RunGet(*s_, &date).found);
  EXPECT_EQ(date.day, "x");
}

// The calendars' cursor keys, move by move.
struct Move {
  // The starting date, the calendar that has the focus, the key pressed, and the date that must
  // result.
  int day, month;
  bool day_focus;
  ui::KeyCode key;
  int want_day, want_month;
};

TEST(DatePicker, CursorKeysFollowTheCalendars) {
  namespace kc = ui::keycode;
  // Up and Down keep the column and wrap within it: 3, 10, 17, 24 and 31 share one, so Up from the
  // 3rd gives 31 in January but 24 in April. February counts 29 days. A change to a month that
  // lacks the day falls back to the 1st, not to the month's last day: 31 January becomes 1
  // February, while 29 January stays on the 29th.
  const std::vector<Move> moves = {
      {1, 2, true, kc::kLeft, 29, 2},   {29, 2, true, kc::kRight, 1, 2},
      {30, 4, true, kc::kRight, 1, 4},  {3, 1, true, kc::kUp, 31, 1},
      {3, 4, true, kc::kUp, 24, 4},     {10, 1, true, kc::kUp, 3, 1},
      {29, 1, true, kc::kDown, 1, 1},   {28, 1, true, kc::kDown, 7, 1},
      {24, 4, true, kc::kDown, 3, 4},   {27, 2, true, kc::kDown, 6, 2},
      {5, 2, false, kc::kUp, 5, 10},    {5, 11, false, kc::kDown, 5, 3},
      {5, 1, false, kc::kLeft, 5, 12},  {5, 12, false, kc::kRight, 5, 1},
      {31, 1, false, kc::kRight, 1, 2}, {31, 3, false, kc::kRight, 1, 4},
      {30, 1, false, kc::kRight, 1, 2}, {29, 1, false, kc::kRight, 29, 2},
  };
  for (const Move& m : moves) {
    retrieval::PickerState state;
    state.day = m.day;
    state.month = m.month;
    state.day_focus = m.day_focus;
    ASSERT_TRUE(retrieval::MoveOnCalendar(state, m.key));
    EXPECT_EQ(state.day, m.want_day) << m.day << "/" << m.month << " " << int{m.key};
    EXPECT_EQ(state.month, m.want_month) << m.day << "/" << m.month << " " << int{m.key};
    // The two-digit text has to follow the number after each move, as the state carries the day in
    // both forms.
    EXPECT_EQ(state.texts.day, config::TwoDigits(m.want_day));
  }
}

TEST(DatePicker, ClicksPickCellsAndRefuseMissingDays) {
  retrieval::PickerState state;
  state.month = 2;
  // The last two arguments are the calendar's top left corner. From there the click is 29 across
  // and 38 down, column 1 of row 3, so the day is 3 * 7 + 1 + 1 = 23.
  EXPECT_EQ(retrieval::DayAtClick(state, 100 + 26 + 3, 50 + 12 * 3 + 2, 100, 50), 23);
  EXPECT_EQ(retrieval::DayAtClick(state, 100 + 26, 50 + 48, 100, 50), std::nullopt);      // 30
  EXPECT_EQ(retrieval::DayAtClick(state, 100 + 26 * 6, 50 + 48, 100, 50), std::nullopt);  // 35
  // 30 pixels down is row 1 of the 24 pixel rows, and 5 across is column 0, which makes month 4 +
  // 1 = 5.
  EXPECT_EQ(retrieval::MonthAtClick(100 + 5, 50 + 30, 100, 50), 5);
  EXPECT_EQ(retrieval::MonthAtClick(100 + 195, 50 + 70, 100, 50), 12);  // the last cell's edge
}

}  // namespace
}  // namespace gettest
