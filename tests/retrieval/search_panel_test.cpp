// The Search panel run in-process with queued keys: options, keywords, Recall and the history.
#include "retrieval/search_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "store/chains.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace {

using retrieval::SearchFields;
using retrieval::SearchScope;

class SearchPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ts_.opened);
    test_support::MakeTestToolkit(s(), device_);
    auto scratch = std::make_unique<session::ItemList>();
    for (const char* key : {"paris", "spare", "new york", "party", "york"}) {
      store::Record r = store::BlankRecord();
      r.index.key.Set(key);
      r.data.topic.Set(std::string("topic ") + key);
      ASSERT_TRUE(store::AddRecord(s().db, r, *scratch).has_value());
    }
  }
  session::Session& s() { return *ts_.session; }
  session::GetOutcome Run(const std::vector<std::string>& keys) {
    test_support::QueueKeys(device_, keys);
    return retrieval::RunSearch(s());
  }
  std::vector<int> Items() {
    std::vector<int> slots;
    for (int k = 1; k <= s().list->count; ++k) slots.push_back(s().list->Entry(k));
    return slots;
  }
  retrieval::SearchQuery Stored(int k) {
    return retrieval::StoredQuery(s().carried.searches[static_cast<std::size_t>(k)]);
  }

  test_support::TempSession ts_{"quilldex_search_panel"};
  test_support::BeepCountingDevice device_;
};

TEST_F(SearchPanelTest, KeywordsAreCutAndTheSearchIsKept) {
  // Field 1 "new york" searches as NEW; field 2 stays empty; field 3 "par".
  const session::GetOutcome out = Run({"W", "'new york", "Tab", "Tab", "'par", "F2", "S"});
  EXPECT_TRUE(out.found);
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(Items(), (std::vector<int>{0, 2, 3}));
  ASSERT_EQ(s().carried.stored_search_count, 1);
  const retrieval::SearchQuery q = Stored(0);
  EXPECT_EQ(q.keywords, (std::vector<std::string>{"NEW", "PAR"}));
  EXPECT_EQ(q.scope, SearchScope::kEntireDatabase);
  EXPECT_EQ(q.fields, SearchFields::kKey);
  EXPECT_FALSE(q.unmatched);
  // The work word and the empty slots are stored blank; the keywords in slots 1 and 2.
  EXPECT_EQ(s().carried.searches[0].words[0].Get(), "");
  EXPECT_EQ(s().carried.searches[0].words[2].Get(), "PAR");
}

TEST_F(SearchPanelTest, OptionCursorAndBoxesChooseScopeFieldsAndUnmatched) {
  // Cursor: 1 -> Right 7 (toggle) -> Up 6 (mark ENTIRE RECORD) -> Up 5 -> Up 4 -> Up 3 -> Up 2.
  const session::GetOutcome out = Run(
      {"Right", "Enter", "Up", "Enter", "Up", "Up", "Up", "Up", "Enter", "W", "'topic", "F2", "S"});
  EXPECT_FALSE(out.found);  // every record has "topic": unmatched finds none on the list
  const retrieval::SearchQuery q = Stored(0);
  EXPECT_EQ(q.scope, SearchScope::kCurrentList);
  EXPECT_EQ(q.fields, SearchFields::kEntireRecord);
  EXPECT_TRUE(q.unmatched);
}

TEST_F(SearchPanelTest, EmptyKeywordsFindNothingAndStoreNothing) {
  s().list->Append(4);
  s().list->current = 1;
  const session::GetOutcome out = Run({"W", "'   ", "F2", "S"});
  EXPECT_FALSE(out.found);
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(Items(), (std::vector<int>{4}));
  EXPECT_EQ(s().carried.stored_search_count, 0);
}

TEST_F(SearchPanelTest, EscInTheEditorPutsTheKeywordsBack) {
  EXPECT_TRUE(Run({"W", "'york", "F2", "W", "Home", "'spare ", "Esc", "S"}).found);
  EXPECT_EQ(Items(), (std::vector<int>{2, 4}));
}

TEST_F(SearchPanelTest, CancelPickListsAndRecallOnAnEmptyHistory) {
  // Recall beeps; the chooser's Cancel (Esc) goes back to the panel, whose Cancel leaves.
  const session::GetOutcome out = Run({"R", "K", "Esc", "Esc"});
  EXPECT_TRUE(out.cancelled);
  EXPECT_FALSE(out.found);
  EXPECT_EQ(device_.beeps, 1);
}

TEST_F(SearchPanelTest, RecallWalksFromTheNewestBackAndTheSeventeenthPushesTheFirstOut) {
  for (const char* word : {"'paris", "'spare", "'new", "'york"}) {
    Run({"W", word, "F2", "S"});
  }
  // Three recalls load the fourth, third and second searches; the second is run again.
  EXPECT_TRUE(Run({"R", "R", "R", "S"}).found);
  EXPECT_EQ(Items(), (std::vector<int>{1}));
  ASSERT_EQ(s().carried.stored_search_count, 5);
  EXPECT_EQ(Stored(4).keywords, (std::vector<std::string>{"SPARE"}));

  for (int i = 0; i < 11; ++i) Run({"W", "'party", "F2", "S"});
  ASSERT_EQ(s().carried.stored_search_count, 16);
  EXPECT_EQ(Stored(0).keywords, (std::vector<std::string>{"PARIS"}));
  Run({"W", "'york", "F2", "S"});
  ASSERT_EQ(s().carried.stored_search_count, 16);
  EXPECT_EQ(Stored(0).keywords, (std::vector<std::string>{"SPARE"}));
  EXPECT_EQ(Stored(15).keywords, (std::vector<std::string>{"YORK"}));
  // Past the oldest, Recall starts again at the newest.
  std::vector<std::string> walk(17, "R");
  walk.push_back("S");
  Run(walk);
  EXPECT_EQ(Items(), (std::vector<int>{2, 4}));
}

TEST_F(SearchPanelTest, RecallRestoresTheOptionsOfTheStoredSearch) {
  Run({"Tab", "Enter", "Tab", "Tab", "Enter", "W", "'par", "F2", "S"});  // current list, Topic
  ASSERT_EQ(Stored(0).fields, SearchFields::kTopic);
  s().list->Clear();
  for (int slot : {3, 1, 0}) s().list->Append(static_cast<int16_t>(slot));
  s().list->current = 2;
  EXPECT_TRUE(Run({"R", "S"}).found);
  EXPECT_EQ(Items(), (std::vector<int>{3, 0}));
}

TEST_F(SearchPanelTest, ClicksOnABoxTheKeywordPanelAFieldOkAndSearch) {
  using test_support::ClickToken;
  // The "TOPIC" box, the keyword panel, the third field, "ok", then "Search".
  const session::GetOutcome out =
      Run({ClickToken(334, 107), ClickToken(300, 300), ClickToken(300, 232), "'par",
           ClickToken(318, 175), ClickToken(550, 235)});
  EXPECT_TRUE(out.found);
  EXPECT_EQ(Items(), (std::vector<int>{0, 3}));
  EXPECT_EQ(Stored(0).fields, SearchFields::kTopic);
  EXPECT_EQ(s().carried.searches[0].words[1].Get(), "PAR");
}

TEST(StoredSearch, DamagedOptionBytesReadAsTheStartingOptions) {
  session::StoredSearch stored;
  stored.options = {9, 0, 7};
  stored.words[1].Set("abc def");
  stored.words[3].length = 200;  // counts as 16 characters of spaces
  const retrieval::SearchQuery q = retrieval::StoredQuery(stored);
  EXPECT_EQ(q.scope, SearchScope::kEntireDatabase);
  EXPECT_EQ(q.fields, SearchFields::kKey);
  EXPECT_FALSE(q.unmatched);
  EXPECT_EQ(q.keywords, (std::vector<std::string>{"ABC"}));
}

}  // namespace
