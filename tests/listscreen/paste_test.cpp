// "Paste" over the marked items: the ticked fields only, the confirmation, a stop between
// records, and list entries that name no live record.
#include <algorithm>
#include <string>
#include <vector>

#include "listscreen/paste_buffer.h"
#include "paste_fixture.h"
#include "tests/support/numbered.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace pastetest {
namespace {

namespace pm = session::paste;

const Fields kSource{.topic = "SOURCE",
                     .key = "source key",
                     .day = 24,
                     .month = 12,
                     .year = 1999,
                     .note1 = "source note",
                     .supp1 = "source supp",
                     .program = "SRC.EXE",
                     .parameters = "/S"};

Fields Target(int n) {
  const std::string t = std::to_string(n);
  return {.topic = "T" + t,
          .key = "key " + t,
          .day = 5,
          .month = 3,
          .year = 1990,
          .note1 = "note " + t,
          .supp1 = "supp " + t,
          .program = "",
          .parameters = ""};
}

class PasteMarkedTest : public PasteTest {
 protected:
  // Position 1 holds the source (slot 0), positions 2..n + 1 the targets (slots 1..n); the
  // PasteBuffer is filled from the source. Targets 1 and 3 are joined.
  void MakeList(int targets) {
    Add(kSource);
    for (int n = 1; n <= targets; ++n) Add(Target(n));
    if (targets >= 3) JoinDirectly(1, 3);
    CopyUp(0);
    for (int slot = 0; slot <= targets; ++slot) before_.push_back(Read(slot));
  }
  std::vector<store::Record> before_;
};

struct TickedCase {
  const char* name;
  std::vector<int> ticked;
  std::vector<int> marked;  // positions
  // What a marked target holds afterwards: the source's Topic and Key or its own, and a date.
  bool source_texts;
  int day, month, year;
};

class PasteTickedTest : public PasteMarkedTest, public testing::WithParamInterface<TickedCase> {};

TEST_P(PasteTickedTest, OnlyTheTickedFieldsGoOverTheMarkedItems) {
  const TickedCase& c = GetParam();
  MakeList(4);
  MarksOnly(c.ticked);
  Mark(c.marked);
  s_->list->current = 3;
  Keys({"'P"});
  EXPECT_TRUE(listscreen::PasteOverMarked(*s_, 1));

  for (int slot = 0; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    const store::Record was = before_[static_cast<std::size_t>(slot)];
    const store::Record now = Read(slot);
    const bool marked = std::find(c.marked.begin(), c.marked.end(), slot + 1) != c.marked.end();
    if (!marked || slot == 0) {
      // Unmarked, or the source pasted onto itself: its texts and date are its own.
      store::Record same = now;
      same.data.next = was.data.next;
      same.data.prev = was.data.prev;
      EXPECT_EQ(same, was);
      continue;
    }
    EXPECT_EQ(now.data.topic, c.source_texts ? before_[0].data.topic : was.data.topic);
    EXPECT_EQ(now.index.key, c.source_texts ? before_[0].index.key : was.index.key);
    EXPECT_EQ(now.data.note_line1, was.data.note_line1);
    EXPECT_EQ(now.index.day, c.day);
    EXPECT_EQ(now.index.month, c.month);
    EXPECT_EQ(now.index.year, c.year);
    // What ties the record into the Database is its own, whatever the buffer held.
    EXPECT_EQ(now.data.joins, was.data.joins);
    EXPECT_EQ(now.index.status, store::kStatusLive);
    EXPECT_EQ(now.data.status, store::kStatusLive);
    EXPECT_EQ(now.index.add_order, was.index.add_order);
  }
  EXPECT_EQ(s_->list->current, 3);
  EXPECT_EQ(s_->db.current, Read(0));  // HomeItem's record
  EXPECT_TRUE(s_->marks->Marked(c.marked.front()));
  EXPECT_EQ(device_.beeps, 0);
  const ui::Button& paste = s_->tk().layout.list.paste;  // where the pointer is left
  EXPECT_EQ(s_->tk().mouse.set_x, (paste.x1 + paste.x2) / 2);
  EXPECT_EQ(s_->tk().mouse.set_y, (paste.y1 + paste.y2) / 2);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PasteTickedTest,
    testing::Values(TickedCase{"DayAndMonthOnly", {pm::kDayAndMonth}, {2, 4}, false, 24, 12, 1990},
                    TickedCase{"YearOnly", {pm::kYear}, {2, 4}, false, 5, 3, 1999},
                    TickedCase{"TopicAndKey", {pm::kTopic, pm::kKey}, {3}, true, 5, 3, 1990},
                    // Every mark but NoteLine1, with the source itself among the marked items.
                    TickedCase{"AllButTheFirstNoteAndTheSourceMarked",
                               {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                               {1, 2, 3, 4, 5},
                               true,
                               24,
                               12,
                               1999}),
    [](const testing::TestParamInfo<TickedCase>& info) { return std::string(info.param.name); });

TEST_F(PasteMarkedTest, CancellingChangesNothingAndPutsTheScreenBack) {
  MakeList(2);
  Mark({2, 3});
  const auto& cancel = s_->tk().layout.dialogs.paste.cancel;
  const std::string click = test_support::ClickToken(cancel.x1 + 5, cancel.y1 + 5);
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"Esc"}, {"'C"}, {"Enter", "'X", "'C"}, {click}}) {
    SCOPED_TRACE(keys.back());
    ui::DrawListScreen(s_->tk());
    const video::Framebuffer screen = device_.screen();
    Keys(keys);
    EXPECT_FALSE(listscreen::PasteOverMarked(*s_, 1));
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(device_.screen().Pixel(x, y), screen.Pixel(x, y)) << x << "," << y;
      }
    }
  }
  for (int slot = 0; slot <= 2; ++slot)
    EXPECT_EQ(Read(slot), before_[static_cast<std::size_t>(slot)]);
  ExpectSound();
}

// A key arriving during the paste stops it before the next record: the records pasted so far
// stay pasted, the rest are untouched, and the key is left for the LIST screen.
TEST_F(PasteMarkedTest, AKeyStopsItBetweenRecords) {
  MakeList(5);
  MarksOnly({pm::kTopic});
  Mark({2, 3, 4, 5, 6});
  device_.key_at_check = 3;
  Keys({"'P"});
  EXPECT_TRUE(listscreen::PasteOverMarked(*s_, 1));
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(Read(slot).data.topic.Get(), slot <= 2 ? "SOURCE" : test_support::Numbered("T", slot))
        << slot;
  }
  EXPECT_TRUE(ui::KeyWaiting(s_->tk()));
  ExpectSound();
}

// The count of pasted records in the box is brought up to date every 100 records: after 99 its
// hundreds cell is still blank, after 100 it shows "100".
TEST_F(PasteMarkedTest, TheCountShowsEveryHundredthRecord) {
  MakeList(100);
  MarksOnly({pm::kYear});
  // The count's five cells follow "Pasted:  " on the box's third line.
  const int hundreds_x = 40 + 8 * 9 + 8 * 2, count_y = 300;
  auto hundreds_inked = [&] {
    for (int y = count_y; y < count_y + 8; ++y) {
      for (int x = hundreds_x; x < hundreds_x + 8; ++x) {
        if (device_.screen().Pixel(x, y) != s_->tk().colours.ButtonColor) return true;
      }
    }
    return false;
  };
  std::vector<int> positions;
  for (int p = 2; p <= 100; ++p) positions.push_back(p);
  Mark(positions);
  Keys({"'P"});
  EXPECT_TRUE(listscreen::PasteOverMarked(*s_, 1));
  EXPECT_FALSE(hundreds_inked());
  Mark({101});
  Keys({"'P"});
  EXPECT_TRUE(listscreen::PasteOverMarked(*s_, 1));
  EXPECT_TRUE(hundreds_inked());
  ExpectSound();
}

// Entries of a stale or damaged list that name a deleted record or a slot outside the files
// are passed over (one beep for the paste); writing over a free slot would put it back on a
// date chain.
TEST_F(PasteMarkedTest, ItemsNamingNoLiveRecordArePassedOverWithABeep) {
  MakeList(3);
  ASSERT_TRUE(store::DeleteRecordAt(s_->db, 2));
  s_->list->Append(500);
  s_->list->Append(-5);
  MarksOnly({pm::kTopic, pm::kDayAndMonth});
  Mark({2, 3, 4, 5, 6});
  const std::vector<int16_t> entries(s_->list->entries.begin(),
                                     s_->list->entries.begin() + s_->list->count);
  Keys({"'P"});
  EXPECT_TRUE(listscreen::PasteOverMarked(*s_, 1));
  EXPECT_EQ(Read(1).data.topic.Get(), "SOURCE");
  EXPECT_EQ(Read(3).data.topic.Get(), "SOURCE");
  EXPECT_NE(Read(2).index.status, store::kStatusLive);
  EXPECT_EQ(
      std::vector<int16_t>(s_->list->entries.begin(), s_->list->entries.begin() + s_->list->count),
      entries);
  EXPECT_EQ(device_.beeps, 1);
  ExpectSound();
}

}  // namespace
}  // namespace pastetest
