// Scripted visits of the LIST screen: keys and clicks in, the ItemList, the marks and the
// screen out.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/environment.h"
#include "listscreen/list_geometry.h"
#include "retrieval/pick_list.h"
#include "store/chains.h"
#include "tests/listscreen/list_fixture.h"

namespace listtest {
namespace {

using Script = std::vector<std::string>;

// Moving and paging: Enter opens the item under the cursor, so current tells where it was.
TEST_F(ListTest, CursorPagingAndClicks) {
  struct {
    const char* name;
    int count, current;
    Script keys;
    int want_current, want_beeps;
  } const cases[] = {
      {"16 items are one page", 16, 1, {"PgDn", "Enter"}, 1, 1},
      {"item 17 is alone on page 2", 17, 1, {"PgDn", "Up", "Enter"}, 17, 0},
      {"Down from item 17 finds no line", 17, 17, {"Down", "Tab", "Enter"}, 17, 0},
      {"Down on line 16 goes to line 1", 40, 16, {"Down", "Enter"}, 1, 0},
      {"Up on line 1 goes to line 16", 40, 17, {"Shift-Tab", "Enter"}, 32, 0},
      {"Home on position 1", 40, 1, {"Home", "Enter"}, 1, 1},
      {"End on the last position", 40, 40, {"End", "Enter"}, 40, 1},
      {"End then Home", 40, 20, {"End", "Home", "Down", "Enter"}, 2, 0},
      {"PgUp on page 1", 40, 5, {"PgUp", "Enter"}, 5, 1},
      {"PgDn then PgUp", 40, 5, {"PgDn", "PgDn", "PgDn", "PgUp", "Enter"}, 17, 1},
      {"Esc goes back to HomeItem", 40, 20, {"PgDn", "Down", "Esc"}, 20, 0},
      {"M goes back to HomeItem", 40, 20, {"End", "M"}, 20, 0},
      {"U opens outside SelectMode", 5, 1, {"Down", "U"}, 2, 0},
      {"select-mode keys do nothing", 5, 1, {"Z", "'=", "'#", "'/", "'<", "Enter"}, 1, 0},
      {"slider click picks page 3", 40, 1, {"@443,350", "Enter"}, 33, 0},
      {"slider click above the panel", 40, 40, {"@443,92", "Enter"}, 1, 0},
      {"slider click below the panel", 40, 1, {"@443,410", "Enter"}, 33, 0},
      {"a click moves the cursor", 5, 1, {"@100,125", "Enter"}, 3, 0},
      {"a click on the cursor line opens", 5, 1, {"@100,125", "@100,125"}, 3, 0},
      {"the rows above line 1 count as line 1", 5, 3, {"@100,77", "Enter"}, 1, 0},
      {"a click beyond count", 5, 1, {"@100,385", "Enter"}, 1, 0},
      {"Find recs: Cancel", 5, 1, {"F", "Esc", "Enter"}, 1, 0},
      {"Find recs: Get is still to come", 5, 1, {"F", "G", "Enter"}, 1, 1},
      {"Help is still to come", 5, 1, {"H", "F1", "Enter"}, 1, 2},
      {"Go to Item", 40, 1, {"G", "'20", "Enter", "Enter"}, 20, 0},
      {"Go to Item: text", 40, 1, {"G", "'ab", "Enter", "Enter"}, 1, 1},
      {"Go to Item: 0", 40, 1, {"G", "'0", "Enter", "Enter"}, 1, 1},
      {"Go to Item: negative", 40, 1, {"G", "'-3", "Enter", "Enter"}, 1, 1},
      {"Go to Item: beyond count", 40, 1, {"G", "'41", "Enter", "Enter"}, 1, 1},
      {"Go to Item: 5-digit overflow", 40, 1, {"G", "'99999", "Enter", "Enter"}, 1, 1},
      {"Go to Item: Tab stays, Esc cancels", 40, 1, {"G", "'7", "Tab", "Esc", "Enter"}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    items_->Clear();
    if (db_->slot_count < c.count) Fill(c.count - db_->slot_count, 1);
    items_->Clear();
    for (int i = 0; i < c.count; ++i) items_->Append(static_cast<int16_t>(i));
    items_->current = c.current;
    items_->retrace_depth = 0;
    EXPECT_EQ(Visit(c.keys), c.want_beeps);
    EXPECT_EQ(items_->current, c.want_current);
  }
}

TEST_F(ListTest, OpeningAnItemPushesTheItemItWasEnteredOn) {
  Fill(40, 20);
  Visit({"PgDn", "Down", "Enter"});
  EXPECT_EQ(items_->current, 34);
  ASSERT_EQ(items_->retrace_depth, 1);
  EXPECT_EQ(items_->retrace[0], 32);  // entry[current] after PgDn made current 33
}

TEST_F(ListTest, SelectModeMarks) {
  struct {
    const char* name;
    int count;
    Script keys;
    std::vector<int> want_marks;
    int want_beeps;
  } const cases[] = {
      {"Enter toggles", 5, {"Enter", "Down", "Down", "Enter", "Esc"}, {1, 3}, 0},
      {"a click on the cursor line toggles", 5, {"@100,105", "@100,105", "Esc"}, {2}, 0},
      {"seLect off and on loses the marks", 5, {"Enter", "L", "L", "Esc"}, {}, 0},
      {"sigma twice restores the marks", 20, {"Enter", "Z", "Z", "Esc"}, {1}, 0},
      {"sigma toggles every item", 20, {"Enter", "Z", "Esc"}, Range(2, 20), 0},
      {"< toggles the page shown", 20, {"Enter", "'<", "Esc"}, Range(2, 16), 0},
      {"Select Pages 1 to 2", 40, {"'=", "'1", "Enter", "'2", "Enter", "Esc"}, Range(1, 32), 0},
      {"Select Pages toggles",
       40,
       {"Enter", "'=", "'1", "Enter", "'1", "Enter", "Esc"},
       Range(2, 16),
       0},
      {"Select Pages: from > to", 40, {"'=", "'2", "Enter", "'1", "Enter", "Esc"}, {}, 1},
      {"Select Pages: 0", 40, {"'=", "'0", "Enter", "'1", "Enter", "Esc"}, {}, 1},
      {"Select Pages: negative", 40, {"'=", "'-1", "Enter", "'1", "Enter", "Esc"}, {}, 1},
      {"Select Pages: beyond the pages", 40, {"'=", "'1", "Enter", "'4", "Enter", "Esc"}, {}, 1},
      {"Select Pages: text", 40, {"'=", "'x", "Enter", "'1", "Enter", "Esc"}, {}, 1},
      {"Select Pages: 5-digit overflow",
       40,
       {"'=", "'1", "Enter", "'99999", "Enter", "Esc"},
       {},
       1},
      {"Select Pages: Esc", 40, {"'=", "'1", "Tab", "Enter", "Esc", "Esc"}, {}, 0},
      {"# waits for one key", 5, {"Enter", "'#", "Down", "Esc"}, {1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (db_->slot_count < c.count) Fill(c.count - db_->slot_count, 1);
    items_->Clear();
    for (int i = 0; i < c.count; ++i) items_->Append(static_cast<int16_t>(i));
    items_->current = 1;
    modes_->SetSelectMode(true, *session_->marks, session::kItemListCapacity);
    EXPECT_EQ(Visit(c.keys), c.want_beeps);
    EXPECT_EQ(Marked(), c.want_marks);
    EXPECT_EQ(session_->marks->last_marked, c.want_marks.empty() ? 0 : c.want_marks.back());
    EXPECT_TRUE(modes_->select_mode);
  }
}

TEST_F(ListTest, IncludeAndExcludeKeepHomeItem) {
  struct {
    const char* name;
    int current;
    Script keys;
    std::vector<int> want_slots;
    int want_current, want_beeps;
  } const cases[] = {
      {"eXclude with HomeItem marked",
       3,
       {"Enter", "Down", "Enter", "X", "Esc"},
       {0, 1, 2, 4},
       3,
       0},
      {"Include with HomeItem unmarked", 3, {"Down", "Enter", "I", "Esc"}, {2, 3}, 1, 0},
      {"eXclude of every item", 3, {"Z", "X", "Esc"}, {2}, 1, 0},
      {"eXclude before HomeItem",
       4,
       {"Home", "Enter", "Down", "Enter", "X", "Esc"},
       {2, 3, 4},
       2,
       0},
      {"nothing marked", 3, {"I", "X", "Esc"}, {0, 1, 2, 3, 4}, 3, 2},
  };
  Fill(5, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    items_->Clear();
    for (int i = 0; i < 5; ++i) items_->Append(static_cast<int16_t>(i));
    items_->current = c.current;
    modes_->SetSelectMode(true, *session_->marks, 5);
    EXPECT_EQ(Visit(c.keys), c.want_beeps);
    EXPECT_EQ(Slots(), std::vector<int>(c.want_slots));
    EXPECT_EQ(items_->current, c.want_current);
    EXPECT_EQ(Marked(), std::vector<int>{});
    EXPECT_EQ(session_->marks->last_marked, 0);
  }
}

// Entries naming no record in the files (out of range, deleted) show empty lines, and
// nothing is read beyond the files.
TEST_F(ListTest, EntriesWithoutARecordShowEmptyLines) {
  Fill(3, 1);
  store::DeleteRecordAt(*db_, 1);
  items_->Clear();
  for (int16_t slot : {0, 500, 1, 2, -4}) items_->entries[items_->count++] = slot;
  items_->current = 1;
  Visit({"Esc"});
  EXPECT_EQ(screen_->line_text(1), "key 0");
  for (int line : {2, 3, 5}) EXPECT_EQ(screen_->line_text(line), "") << line;
  EXPECT_EQ(screen_->line_text(4), "key 2");
  EXPECT_TRUE(reporter_->operations.empty());
}

TEST_F(ListTest, JoinFromTheList) {
  Fill(4, 1);
  items_->Remove(3);  // the JoinSource is not listed: it is appended on entry
  items_->current = 1;
  modes_->StartJoin(3);
  // Refused in JoinMode: seLect, Include, Copy up, dOs, F2; J on the JoinSource itself.
  EXPECT_EQ(Visit({"L", "I", "C", "O", "F2", "End", "J", "Esc"}), 6);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(modes_->join_mode);

  EXPECT_EQ(Visit({"Down", "J"}), 0);
  EXPECT_FALSE(modes_->join_mode);
  EXPECT_EQ(items_->current, 4);
  EXPECT_EQ(JoinsOf(3), std::vector<int16_t>{1});
  EXPECT_EQ(JoinsOf(1), std::vector<int16_t>{3});
  ExpectSound();
}

TEST_F(ListTest, EnterInJoinModeIsRememberedForTheNextVisit) {
  Fill(5, 1);
  modes_->StartJoin(0);
  Visit({"Down", "Down", "Enter"});
  EXPECT_EQ(items_->current, 3);
  items_->current = 1;
  Visit({"Esc"});
  EXPECT_EQ(items_->current, 3);  // entered on the item opened last time
}

TEST_F(ListTest, CopyUpFillsThePasteBufferFromTheFiles) {
  Fill(3, 1);
  const store::Record shown = db_->current;
  Visit({"Down", "C", "Esc"});
  EXPECT_EQ(items_->paste_source, 1);
  EXPECT_EQ(items_->paste_index.key.Get(), "key 1");
  EXPECT_EQ(items_->paste_data.topic.Get(), "t");
  for (uint8_t mark : session_->carried.paste_marks) EXPECT_EQ(mark, 1);
  EXPECT_EQ(db_->current.index, shown.index);  // the CurrentRecord is untouched
  EXPECT_EQ(db_->current.data, shown.data);
  // The source marker on its line only.
  const int y = listscreen::LineY(70, 2);
  EXPECT_TRUE(AnyPixel(428, y, 435, y + 7, tk_->colours.TextColor));
  EXPECT_FALSE(AnyPixel(428, y - 20, 435, y - 13, tk_->colours.TextColor));
}

TEST_F(ListTest, PicklistsCompilesFromTheListAndIsRefusedInJoinMode) {
  Fill(3, 1);
  // The compile box: Key, then Cancel; the list is as it was.
  EXPECT_EQ(Visit({"K", "K", "Esc", "Esc"}), 0);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
  retrieval::PickListReader reader;
  ASSERT_EQ(reader.Open(session_->dos, "D:\\TEST.PLK"), dos::kOk);
  EXPECT_EQ(reader.count(), 4);  // KEY, 0, 1, 2
  reader.Close();
  modes_->StartJoin(0);
  EXPECT_EQ(Visit({"K", "Esc"}), 1);
}

TEST_F(ListTest, DosNeedsASecondO) {
  Fill(3, 1);
  EXPECT_EQ(Visit({"O", "Down", "Esc"}), 1);
  EXPECT_EQ(reporter_->dos_shells, 0);
  Visit({"O", "O", "Esc"});
  EXPECT_EQ(reporter_->dos_shells, 1);
}

// A full page in SelectMode, at the screen's coordinates: entered on item 2 (HomeItem),
// item 2 marked, the cursor on line 3, page 1 of 2.
TEST_F(ListTest, PageInSelectModeSnapshot) {
  Fill(20, 2);
  modes_->SetSelectMode(true, *session_->marks, 20);
  Visit({"Enter", "Down", "Esc"});
  const ui::Colours& c = tk_->colours;
  const auto cell = [&](int x, int line, uint8_t colour) {
    const int y = listscreen::LineY(70, line);
    return AnyPixel(x, y, x + 7, y + 7, colour);
  };
  EXPECT_TRUE(cell(24, 2, c.DimmedText));   // the mark of item 2
  EXPECT_FALSE(cell(24, 1, c.DimmedText));  // no mark on line 1
  EXPECT_TRUE(cell(32, 3, c.TextColor));    // the cursor dot
  EXPECT_TRUE(cell(40, 3, c.TextColor));    // the cursor line's text
  EXPECT_FALSE(cell(32, 2, c.TextColor));
  EXPECT_TRUE(cell(40, 2, c.UnderLines));  // HomeItem
  EXPECT_TRUE(cell(40, 1, c.DimmedText));
  EXPECT_FALSE(cell(40, 1, c.UnderLines));
  for (int line : {1, 16}) {  // the separators under the lines
    const int y = listscreen::LineY(70, line) + 10;
    EXPECT_EQ(Pixel(40, y), c.UnderLines);
    EXPECT_EQ(Pixel(424, y), c.UnderLines);
  }
  // The five small buttons beside the column and the seLect button held down.
  const ui::ListScreenLayout& l = tk_->layout.list;
  for (const ui::Button& b : l.select_mode) {
    EXPECT_TRUE(AnyPixel(b.x1, b.y1, b.x2, b.y2, c.ButtonColor));
  }
  EXPECT_TRUE(l.select.down);
  // "Page 1" in its box; the thumb at page 1 of 2 (y 251).
  EXPECT_TRUE(AnyPixel(480, 416, 608, 436, c.MessageColor));
  EXPECT_TRUE(AnyPixel(438, 249, 448, 253, c.ButtonColor));
  EXPECT_FALSE(AnyPixel(438, 390, 440, 400, c.ButtonColor));
  EXPECT_EQ(screen_->line_text(2), "key 1");
}

// The commands on marked items run from their buttons' keys: Delete takes the marked records
// out of the files and the list (HomeItem never), Paste writes the PasteBuffer over them.
TEST_F(ListTest, CommandsOnMarkedItemsRunFromTheirKeys) {
  Fill(5, 1);
  modes_->SetSelectMode(true, *session_->marks, session::kItemListCapacity);
  // Marks on items 2 and 3, then Delete and its confirmation.
  Visit({"Down", "Enter", "Down", "Enter", "D", "D", "Esc"});
  EXPECT_EQ(Slots(), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(Read(1).index.status, store::kStatusDeleted);
  EXPECT_EQ(Read(2).index.status, store::kStatusDeleted);
  EXPECT_TRUE(Marked().empty());

  // Copy up the record of item 1, tick only the Topic, mark item 3 and paste over it.
  items_->paste_source = 0;
  items_->paste_data.topic.Set("pasted");
  items_->paste_index = Read(0).index;
  session_->carried.paste_marks = {};
  session_->carried.paste_marks[session::paste::kTopic] = 1;
  Visit({"Down", "Down", "Enter", "P", "P", "Esc"});
  EXPECT_EQ(Read(4).data.topic.Get(), "pasted");
  EXPECT_EQ(Read(3).data.topic.Get(), "t");
  ExpectSound();
}

// Sort and Export from their keys: the sorted list shows on the page at once; Sort is refused
// in SelectMode, Export without a mark.
TEST_F(ListTest, SortAndExportRunFromTheListScreen) {
  Fill(5, 3);
  std::reverse(items_->entries.begin(), items_->entries.begin() + 5);
  EXPECT_EQ(Visit({"S", "S", "Esc"}), 0);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(screen_->line_text(1), "key 0");
  EXPECT_EQ(items_->current, 3);

  EXPECT_EQ(Visit({"E", "Esc"}), 1);  // nothing marked
  EXPECT_FALSE(config::FileExists(session_->dos, "D:\\TEST.CSV"));
  modes_->SetSelectMode(true, *session_->marks, session::kItemListCapacity);
  EXPECT_EQ(Visit({"S", "Enter", "E", "E", "Esc"}), 1);  // Sort refused; item 3 exported
  EXPECT_TRUE(config::FileExists(session_->dos, "D:\\TEST.CSV"));
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Find recs: Get or Search that bring a new list start it at its first item, unmarked; one
// that finds nothing beeps and leaves the list as it was.
TEST_F(ListTest, FindRecsStartsANewListAtItsFirstItemUnmarked) {
  struct FakeFinder : session::FinderView {
    explicit FakeFinder(session::Session& s) : s_(s) {}
    session::GetOutcome Get() override {
      s_.list->Clear();
      for (int16_t slot : {int16_t{4}, int16_t{2}}) s_.list->Append(slot);
      s_.list->current = 1;
      return {true, false};
    }
    session::GetOutcome Search() override { return {false, false}; }
    session::Session& s_;
  };
  Fill(5, 3);
  session_->screens.finder = std::make_unique<FakeFinder>(*session_);
  session_->marks->Toggle(3);              // a mark left from before
  EXPECT_EQ(Visit({"F", "S", "Esc"}), 1);  // Search finds nothing: a beep
  EXPECT_EQ(Marked(), std::vector<int>{3});
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Visit({"F", "G", "Esc"}), 0);
  EXPECT_EQ(Slots(), (std::vector<int>{4, 2}));
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(items_->current, 1);  // HomeItem of the new list
}

}  // namespace
}  // namespace listtest

namespace listtest {
namespace {

// H and F1 open the help panel of the LIST screen, which says where it was called from, and the
// whole screen is drawn again afterwards.
TEST_F(ListTest, HelpOpensTheListHelp) {
  struct RecordingHelp : session::HelpView {
    void Show(session::HelpCaller caller) override { callers.push_back(caller); }
    std::vector<session::HelpCaller> callers;
  };
  auto help = std::make_unique<RecordingHelp>();
  RecordingHelp* recorded = help.get();
  session_->screens.help = std::move(help);
  Fill(3, 1);
  EXPECT_EQ(Visit({"H", "F1", "Esc"}), 0);
  EXPECT_EQ(recorded->callers, (std::vector<session::HelpCaller>{session::HelpCaller::kList,
                                                                 session::HelpCaller::kList}));
  session_->screens.help.reset();
  EXPECT_EQ(Visit({"H", "Esc"}), 1);  // no help plugged in: refused
}

}  // namespace
}  // namespace listtest
