// The Search and replace dialog run in-process with queued keys.
#include "retrieval/replace_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "retrieval/replace_asking.h"
#include "store/chains.h"
#include "store/check.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace {

// Holds keys back until the run has stored something, as keys typed at the
// closing count would come: queued at once they would stop the run as a key does.
class LateKeysDevice : public video::HeadlessDevice {
 public:
  LateKeysDevice() : HeadlessDevice(nullptr) {}
  // One late key per wait, so that each answers one question.
  void WaitForEvent() override {
    if (!late.empty() && release()) {
      test_support::QueueKeys(*this, {late.front()});
      late.erase(late.begin());
    }
    HeadlessDevice::WaitForEvent();
  }
  // Asked at every wait; true lets the late keys go.
  std::function<bool()> release = [] { return true; };
  std::vector<std::string> late;
};

class ReplacePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ts_.opened);
    test_support::MakeTestToolkit(s(), device_);
    store::Record r = store::BlankRecord();
    r.index.key.Set("a Cat and a cat");
    r.data.topic.Set("dog");
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  }
  session::Session& s() { return *ts_.session; }
  std::string Key() {
    store::Record r;
    EXPECT_TRUE(store::ReadRecord(s().db, 0, r));
    return r.index.key.Get();
  }

  uint8_t Pixel(int x, int y) { return device_.screen().Pixel(x, y); }
  bool AnyPixel(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Pixel(x, y) == colour) return true;
      }
    }
    return false;
  }

  test_support::TempSession ts_{"quilldex_replace_panel"};
  LateKeysDevice device_;
};

TEST_F(ReplacePanelTest, EditedTextsAndOptionsRunTheReplacement) {
  // Both texts typed, "Ask before modifying?" switched off, then Ok.
  test_support::QueueKeys(
      device_, {"E", "'cat", "Enter", "'cow", "Enter", "Tab", "Tab", "Tab", "Tab", "Enter", "O"});
  // The closing count is answered once the record is stored.
  device_.release = [this] { return Key() != "a Cat and a cat"; };
  device_.late = {"Enter"};
  const retrieval::ReplaceOutcome out = retrieval::RunReplace(s());
  EXPECT_TRUE(out.ran);
  EXPECT_EQ(out.result.updated, 1);
  EXPECT_EQ(Key(), "a cow and a cow");
  EXPECT_EQ(s().carried.replace_marks, (std::array<uint8_t, 5>{1, 0, 0, 0, 0}));
  const store::DatabaseCheck check = store::CheckOpenDatabase(s().db);
  EXPECT_TRUE(check.readable && check.report.sound());

  // The texts are kept; asking is on again when the dialog opens, and Cancel does nothing.
  test_support::QueueKeys(device_, {"C"});
  EXPECT_FALSE(retrieval::RunReplace(s()).ran);
  EXPECT_EQ(s().carried.replace_marks[4], 1);
  EXPECT_EQ(Key(), "a cow and a cow");
}

TEST_F(ReplacePanelTest, EachMatchIsAskedForOnTheRecord) {
  // "cat" in the Key twice: the first updated, the second skipped.
  test_support::QueueKeys(device_, {"E", "'cat", "Enter", "'cow", "Enter", "O"});
  const uint8_t text = s().tk().colours.TextColor;
  device_.late = {"U", "S", "Enter"};
  device_.release = [&] {
    // The answers while "UPDATE" stands beside its button, the closing count after them.
    return AnyPixel(270, 85, 317, 93, text) || device_.late.size() == 1;
  };
  const retrieval::ReplaceOutcome out = retrieval::RunReplace(s());
  EXPECT_TRUE(out.ran);
  EXPECT_FALSE(out.result.aborted);
  EXPECT_EQ(out.result.updated, 1);
  EXPECT_EQ(Key(), "a cow and a cat");
  EXPECT_TRUE(device_.late.empty());
}

TEST_F(ReplacePanelTest, EmptyReplaceTextReadsNothing) {
  test_support::QueueKeys(device_, {"E", "Esc", "O", "Enter", "C"});
  const retrieval::ReplaceOutcome out = retrieval::RunReplace(s());
  EXPECT_FALSE(out.ran);
  EXPECT_EQ(Key(), "a Cat and a cat");
}

TEST_F(ReplacePanelTest, EditingFollowsTheClickThatEndsEachEdit) {
  // A click on the With line edits it, one on the Replace line (right of its text) goes back
  // to the Replace text at its end, and one outside both lines ends the editing.
  test_support::QueueKeys(
      device_,
      {"E", "'ca", test_support::ClickToken(128, 120), "'cow", test_support::ClickToken(200, 99),
       "'t", test_support::ClickToken(300, 300), "Tab", "Tab", "Tab", "Tab", "Enter", "O"});
  device_.release = [this] { return Key() != "a Cat and a cat"; };
  device_.late = {"Enter"};
  const retrieval::ReplaceOutcome out = retrieval::RunReplace(s());
  EXPECT_TRUE(out.ran);
  EXPECT_EQ(s().replace_texts.replace, "cat");
  EXPECT_EQ(s().replace_texts.with, "cow");
  EXPECT_EQ(Key(), "a cow and a cow");
}

TEST_F(ReplacePanelTest, TheClosingQuoteIsHiddenWhileItsTextIsEdited) {
  // A full Replace text: its closing quote stands in the cell after the 62nd character, which
  // the editor's own redraw does not clear.
  s().replace_texts.replace = std::string(62, 'q');
  const int quote_x = 120 + 8 * 62;
  const uint8_t text = s().tk().colours.TextColor;
  bool quote_before = false, quote_while_editing = true;
  int waits = 0;
  device_.release = [&] {
    ++waits;
    if (waits == 1) quote_before = AnyPixel(quote_x, 96, quote_x + 7, 103, text);
    if (waits == 2) quote_while_editing = AnyPixel(quote_x, 96, quote_x + 7, 103, text);
    return false;
  };
  device_.late = {"Esc"};  // never let go: the hook only samples the screen
  test_support::QueueKeys(device_, {"E", "F2", "C"});
  EXPECT_FALSE(retrieval::RunReplace(s()).ran);
  EXPECT_TRUE(quote_before);
  EXPECT_FALSE(quote_while_editing);
  EXPECT_TRUE(AnyPixel(quote_x, 96, quote_x + 7, 103, text));  // drawn again after the edit
}

TEST_F(ReplacePanelTest, AskingShowsTheWholeRecordWithTheMatch) {
  store::Record r;
  ASSERT_TRUE(store::ReadRecord(s().db, 0, r));
  r.data.supp1.Set("supp");
  r.data.note_line2.Set("note");
  r.data.program.Set("RUN.EXE");
  r.index.day = 3;
  r.index.month = 4;
  r.index.year = 1990;
  const ui::Colours& c = s().tk().colours;
  retrieval::AskingPointer pointer;

  // The match "Cat" at position 2 of the Key (55, 145).
  test_support::QueueKeys(device_, {"S"});
  EXPECT_EQ(retrieval::AskAboutMatch(s(), {r, 0, 1, 2, 3, 0}, pointer),
            retrieval::ReplaceAnswer::kSkip);
  EXPECT_TRUE(AnyPixel(55 + 16, 145, 55 + 39, 152, c.MessageColor));
  EXPECT_FALSE(AnyPixel(55, 145, 55 + 15, 152, c.MessageColor));
  EXPECT_TRUE(AnyPixel(55, 95, 78, 102, c.TextColor));   // Topic
  EXPECT_TRUE(AnyPixel(424, 85, 455, 92, c.TextColor));  // Supp1
  EXPECT_TRUE(AnyPixel(55, 215, 86, 222, c.TextColor));  // NoteLine2
  // The first date part (" 3" or " 4") with a blank before it, not a nought.
  EXPECT_FALSE(AnyPixel(472, 145, 479, 152, c.TextColor));
  EXPECT_TRUE(AnyPixel(480, 145, 487, 152, c.TextColor));
  EXPECT_EQ(Pixel(55, 157), c.UnderLines);                  // the panel's underlines
  EXPECT_TRUE(AnyPixel(445, 164, 452, 171, c.UnderLines));  // the Program marker
  EXPECT_TRUE(AnyPixel(30, 74, 125, 81, c.TextColor));      // "RECORD 1"
  EXPECT_TRUE(AnyPixel(270, 85, 317, 122, c.TextColor));    // UPDATE, SKIP, CANCEL
  EXPECT_NE(Pixel(300, 165), ui::colour::kBlack);           // no program panel

  // A match in the Program brings the program panel; a click answers, and the pointer comes
  // back to where that click was for the next question.
  test_support::QueueKeys(device_, {test_support::ClickToken(246, 89)});
  EXPECT_EQ(retrieval::AskAboutMatch(s(), {r, 0, 9, 0, 3, 0}, pointer),
            retrieval::ReplaceAnswer::kUpdate);
  EXPECT_EQ(Pixel(300, 165), ui::colour::kBlack);
  EXPECT_TRUE(AnyPixel(75, 185, 98, 192, c.MessageColor));
  s().tk().device.SetPointer(10, 10);
  int x = 0, y = 0;
  device_.release = [&] {
    int buttons = 0;
    s().tk().device.GetPointer(x, y, buttons);
    return true;
  };
  device_.late = {"Esc"};
  EXPECT_EQ(retrieval::AskAboutMatch(s(), {r, 0, 0, 0, 1, 0}, pointer),
            retrieval::ReplaceAnswer::kCancel);
  EXPECT_EQ(x, 246);
  EXPECT_EQ(y, 89);
}

}  // namespace
