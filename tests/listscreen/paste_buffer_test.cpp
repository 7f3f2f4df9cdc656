// "Buffer": the PasteBuffer editor's check marks (keys, clicks, Select all, Unslct all, Esc
// putting them back) and its two text edits (edit Rec with the date rules, edit Cmd).
#include "listscreen/paste_buffer.h"

#include <string>
#include <vector>

#include "paste_fixture.h"

namespace pastetest {
namespace {

namespace pm = session::paste;

std::string ClickOn(ui::Rect r) {
  return test_support::ClickToken((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
}

std::string ClickOnBox(int mark) {
  return ClickOn(listscreen::PasteCheckBox(mark, config::DateOrder::UK));
}

class BufferTest : public PasteTest {
 protected:
  // The buffer filled from a record; Key and the year ticked.
  void SetUpBuffer(const Fields& f) {
    Add(f);
    CopyUp(0);
    MarksOnly({pm::kKey, pm::kYear});
    buffer_ = {s_->list->paste_index, s_->list->paste_data};
  }
  session::PasteChecks Checks(const std::vector<int>& marks) {
    session::PasteChecks c{};
    for (int m : marks) c[static_cast<std::size_t>(m)] = 1;
    return c;
  }
  store::Record Buffer() const { return {s_->list->paste_index, s_->list->paste_data}; }
  store::Record buffer_;
};

struct MarksCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<int> after;  // the marks set when the editor is left
};

class BufferMarksTest : public BufferTest, public testing::WithParamInterface<MarksCase> {};

TEST_P(BufferMarksTest, MarksFollowKeysAndClicks) {
  SetUpBuffer({.topic = "T", .key = "K"});
  Keys(GetParam().keys);
  EXPECT_TRUE(listscreen::EditPasteBuffer(*s_, 1));
  EXPECT_EQ(s_->carried.paste_marks, Checks(GetParam().after));
  EXPECT_EQ(Buffer(), buffer_);
  // The pointer is left on "Buffer".
  const ui::Button& buffer = s_->tk().layout.list.buffer;
  EXPECT_EQ(s_->tk().mouse.set_x, (buffer.x1 + buffer.x2) / 2);
  EXPECT_EQ(s_->tk().mouse.set_y, (buffer.y1 + buffer.y2) / 2);
}

const ui::Layout kLayout = ui::LayoutScreens();
const auto& kButtons = kLayout.dialogs.paste_checklist;
const std::vector<int> kAll = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

INSTANTIATE_TEST_SUITE_P(
    Editor, BufferMarksTest,
    testing::Values(
        MarksCase{"SelectAllThenAccept", {"'S", "'A"}, kAll},
        MarksCase{"UnselectAllThenAccept", {"'U", "'A"}, {}},
        MarksCase{"EscAfterSelectAllPutsThemBack", {"'S", "Esc"}, {pm::kKey, pm::kYear}},
        // Asked to end the program, the editor is left as Esc leaves it.
        MarksCase{"AQuitRequestLeavesAsEscDoes", {"'S", "Quit"}, {pm::kKey, pm::kYear}},
        MarksCase{"EscAfterTogglesPutsThemBack",
                  {"Enter", "Tab", "Enter", ClickOnBox(pm::kSupp2), "Esc"},
                  {pm::kKey, pm::kYear}},
        // The highlight starts on box 1; Tab and Down go on, Shift-Tab and Up back, wrapping.
        MarksCase{"EnterTicksTheHighlightedBox",
                  {"Enter", "Tab", "Enter", "'A"},
                  {pm::kTopic, pm::kYear}},
        MarksCase{"ShiftTabFromTheFirstBoxIsTheLast", {"Shift-Tab", "Enter", "'A"}, {pm::kKey}},
        MarksCase{"DownDownUp", {"Down", "Down", "Up", "Enter", "'A"}, {pm::kYear}},
        MarksCase{"AClickTicksABoxAndMovesTheHighlight",
                  {ClickOnBox(pm::kDayAndMonth), "Tab", "Enter", ClickOnBox(pm::kParameters),
                   ClickOn(kButtons.accept.rect())},
                  {pm::kKey, pm::kDayAndMonth, pm::kParameters}},
        MarksCase{"ClickedButtons",
                  {ClickOn(kButtons.select_all.rect()), ClickOnBox(pm::kNoteLine3),
                   ClickOn(kButtons.accept.rect())},
                  {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}}),
    [](const testing::TestParamInfo<MarksCase>& info) { return std::string(info.param.name); });

struct EditCase {
  const char* name;
  Fields start;
  std::vector<std::string> keys;  // after the editor has opened
  Fields want;
};

class BufferEditTest : public BufferTest, public testing::WithParamInterface<EditCase> {};

// What edit Rec and edit Cmd accept goes into the buffer and stays there whether the editor
// is then left with Accept or with Esc; only the marks go back on Esc.
TEST_P(BufferEditTest, AcceptedEditsStayInTheBuffer) {
  const EditCase& c = GetParam();
  SetUpBuffer(c.start);
  for (const char* leave : {"'A", "Esc"}) {
    SCOPED_TRACE(leave);
    s_->list->paste_index = buffer_.index;
    s_->list->paste_data = buffer_.data;
    MarksOnly({pm::kKey, pm::kYear});
    std::vector<std::string> keys = {"'S"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back(leave);
    Keys(keys);
    EXPECT_TRUE(listscreen::EditPasteBuffer(*s_, 1));
    const store::Record b = Buffer();
    EXPECT_EQ(b.data.topic.Get(), c.want.topic);
    EXPECT_EQ(b.index.key.Get(), c.want.key);
    EXPECT_EQ(b.index.day, c.want.day);
    EXPECT_EQ(b.index.month, c.want.month);
    EXPECT_EQ(b.index.year, c.want.year);
    EXPECT_EQ(b.data.program.Get(), c.want.program);
    EXPECT_EQ(b.data.parameters.Get(), c.want.parameters);
    // What the buffer holds besides the pasted fields is left as it was.
    EXPECT_EQ(b.data.joins, buffer_.data.joins);
    EXPECT_EQ(s_->carried.paste_marks,
              std::string(leave) == "Esc" ? Checks({pm::kKey, pm::kYear}) : Checks(kAll));
  }
}

const Fields kUndated{.topic = "T", .key = "K", .program = "P", .parameters = "Q"};
const Fields kDated{.topic = "T", .key = "K", .day = 2, .month = 3, .year = 1990};

INSTANTIATE_TEST_SUITE_P(
    Editor, BufferEditTest,
    testing::Values(
        EditCase{"RecTextsTaken",
                 kUndated,
                 {"'R", "'X", "Tab", "'Y", "F2"},
                 {.topic = "TX", .key = "KY", .program = "P", .parameters = "Q"}},
        EditCase{"RecEscLeavesTheBuffer", kDated, {"'R", "'X", "Tab", "'Y", "Esc"}, kDated},
        // Day, month (UK order) and year typed into the empty date.
        EditCase{"RecWholeDate",
                 kUndated,
                 {"'R", "Tab", "Tab", "'15", "Tab", "'06", "Tab", "'1999", "F2"},
                 {.topic = "T",
                  .key = "K",
                  .day = 15,
                  .month = 6,
                  .year = 1999,
                  .program = "P",
                  .parameters = "Q"}},
        // A day without a month is stored as no date at all.
        EditCase{"RecDay31WithoutAMonthIsNoDate",
                 kUndated,
                 {"'R", "Tab", "Tab", "'31", "F2"},
                 {.topic = "T", .key = "K", .program = "P", .parameters = "Q"}},
        EditCase{"CmdEnterGoesOnThenAccepts",
                 kUndated,
                 {"'C", "'1", "Enter", "'2", "Enter"},
                 {.topic = "T", .key = "K", .program = "P1", .parameters = "Q2"}},
        EditCase{"CmdEscPutsBothBack", kUndated, {"'C", "'1", "Tab", "'2", "Esc"}, kUndated},
        EditCase{"CmdF2Accepts",
                 kUndated,
                 {"'C", "'1", "F2"},
                 {.topic = "T", .key = "K", .program = "P1", .parameters = "Q"}},
        // A click on the other field moves there; one outside the command panel accepts.
        EditCase{"CmdClicks",
                 kUndated,
                 {"'C", "'1", "@200,345", "'2", "@300,200"},
                 {.topic = "T", .key = "K", .program = "P1", .parameters = "Q2"}}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The boxes sit beside their fields: 1..8 left of the Topic column, 9..13 right of the Supp
// column, 12 level with the day (which moves with the date order) and 13 under it.
TEST(PasteCheckBoxes, StandBesideTheirFields) {
  using listscreen::PasteCheckBox;
  for (config::DateOrder order : {config::DateOrder::UK, config::DateOrder::US}) {
    EXPECT_EQ(PasteCheckBox(pm::kTopic, order), (ui::Rect{35, 93, 44, 102}));
    EXPECT_EQ(PasteCheckBox(pm::kNoteLine4, order), (ui::Rect{35, 253, 44, 262}));
    EXPECT_EQ(PasteCheckBox(pm::kSupp3, order), (ui::Rect{594, 113, 603, 122}));
    EXPECT_EQ(PasteCheckBox(pm::kDayAndMonth, order), (ui::Rect{594, 143, 603, 152}));
    EXPECT_EQ(PasteCheckBox(pm::kYear, order), (ui::Rect{594, 161, 603, 170}));
  }
}

}  // namespace
}  // namespace pastetest
