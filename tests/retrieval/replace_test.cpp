// The search-and-replace engine over a real Database, with a scripted display.
#include "retrieval/replace.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "session/item_list.h"
#include "store/chains.h"
#include "store/check.h"
#include "tests/support/session_fixture.h"

namespace {

using retrieval::ReplaceAnswer;
using retrieval::ReplaceOptions;

// Answers from a script (UPDATE once the script runs out) and stops after a number of
// interrupt checks when asked to.
struct ScriptedDisplay : retrieval::ReplaceDisplay {
  bool Interrupted() override { return ++checks == interrupt_at; }
  ReplaceAnswer Ask(const retrieval::ReplaceMatch& m) override {
    asked.push_back(
        retrieval::ReplaceFieldText(m.record, m.field)
            .substr(static_cast<std::size_t>(m.position), static_cast<std::size_t>(m.length)));
    positions.push_back(m.position);
    if (answers.empty()) return ReplaceAnswer::kUpdate;
    const ReplaceAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowDone(int) override {}
  void ShowUpdated(int n) override { updated.push_back(n); }

  std::deque<ReplaceAnswer> answers;
  std::vector<std::string> asked;
  std::vector<int> positions;
  std::vector<int> updated;
  int checks = 0;
  int interrupt_at = -1;
};

class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ts_.opened); }
  session::Session& s() { return *ts_.session; }
  int Add(const std::string& topic, const std::string& key = "key") {
    store::Record r = store::BlankRecord();
    r.data.topic.Set(topic);
    r.index.key.Set(key);
    r.index.day = 3;
    r.index.month = 4;
    r.index.year = 1990;
    const auto slot = store::AddRecord(s().db, r, *s().list);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(-1);
  }
  store::Record Read(int slot) {
    store::Record r;
    EXPECT_TRUE(store::ReadRecord(s().db, slot, r));
    return r;
  }
  std::string Topic(int slot) { return Read(slot).data.topic.Get(); }
  retrieval::ReplaceResult Run(const ReplaceOptions& o, const std::string& from,
                               const std::string& to) {
    captions_before_ = ts_.shell->captions;
    const auto result = retrieval::RunReplacement(s(), o, from, to, display_);
    const store::DatabaseCheck check = store::CheckOpenDatabase(s().db);
    EXPECT_TRUE(check.readable) << check.error;
    for (const auto& p : check.report.problems) ADD_FAILURE() << p.text;
    return result;
  }
  static ReplaceOptions NoAsking() {
    ReplaceOptions o;
    o.ask = false;
    return o;
  }

  test_support::TempSession ts_{"quilldex_replace"};
  int CaptionsDrawn() const { return ts_.shell->captions - captions_before_; }

  ScriptedDisplay display_;
  int captions_before_ = 0;
};

TEST_F(ReplaceTest, CaseBlindMatchInsertsTheWithTextAsTyped) {
  const int a = Add("Cat", "the CAT sat");
  const int b = Add("concatenate");
  const int c = Add("dog");
  const auto r = Run(NoAsking(), "cat", "Dog");
  EXPECT_EQ(Topic(a), "Dog");
  EXPECT_EQ(Read(a).index.key.Get(), "the Dog sat");
  EXPECT_EQ(Topic(b), "conDogenate");
  EXPECT_EQ(Topic(c), "dog");
  EXPECT_EQ(r.updated, 2);
  EXPECT_EQ(r.done, 3);
  EXPECT_FALSE(r.aborted);
  EXPECT_EQ(Read(a).index.day, 3);
  EXPECT_EQ(Read(a).index.year, 1990);
  EXPECT_EQ(CaptionsDrawn(), 1);
}

TEST_F(ReplaceTest, CaseSensitiveMatchLeavesOtherCases) {
  const int a = Add("Cat cat");
  ReplaceOptions o = NoAsking();
  o.case_sensitive = true;
  Run(o, "cat", "x");
  EXPECT_EQ(Topic(a), "Cat x");
}

TEST_F(ReplaceTest, EachAnswerOfTheAskingDisplay) {
  // banana: the three a's asked for one by one; the empty With text searches on from the
  // place of the removed match.
  const int a = Add("banana");
  display_.answers = {ReplaceAnswer::kUpdate, ReplaceAnswer::kSkip, ReplaceAnswer::kUpdate};
  auto r = Run(ReplaceOptions{}, "a", "");
  EXPECT_EQ(Topic(a), "bnan");
  EXPECT_EQ(display_.positions, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(r.updated, 1);

  // CANCEL drops the changes of the record being worked on and stores nothing more.
  const int b = Add("aaa");
  display_ = {};
  display_.answers = {ReplaceAnswer::kSkip, ReplaceAnswer::kSkip, ReplaceAnswer::kUpdate,
                      ReplaceAnswer::kCancel};
  r = Run(ReplaceOptions{}, "a", "b");
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.updated, 0);
  EXPECT_EQ(Topic(a), "bnan");
  EXPECT_EQ(Topic(b), "aaa");
}

TEST_F(ReplaceTest, EmptyWithTextRemovesEveryMatch) {
  const int a = Add("banana");
  display_.answers = {};
  Run(ReplaceOptions{}, "a", "");
  EXPECT_EQ(Topic(a), "bnn");
  EXPECT_EQ(display_.asked.size(), 3u);
}

TEST_F(ReplaceTest, ResultsAreCutAtTheFieldsWidth) {
  // The search goes on inside the inserted text until the Topic is full.
  const int a = Add("a");
  const int b = Add("t", std::string(46, 'k') + "xy");
  Run(NoAsking(), "a", "ba");
  EXPECT_EQ(Topic(a), std::string(20, 'b'));
  Run(NoAsking(), "x", "12345");
  EXPECT_EQ(Read(b).index.key.Get(), std::string(46, 'k') + "12");
}

TEST_F(ReplaceTest, FindOnlyAsksForEveryMatchAndStoresNothing) {
  const int a = Add("cat cat");
  ReplaceOptions o = NoAsking();
  o.find_only = true;
  const auto r = Run(o, "cat", "dog");
  EXPECT_EQ(display_.asked.size(), 2u);
  EXPECT_EQ(Topic(a), "cat cat");
  EXPECT_EQ(r.updated, 0);
  EXPECT_EQ(CaptionsDrawn(), 0);
}

TEST_F(ReplaceTest, CurrentListInListOrderSkippingDeletedRecords) {
  std::vector<int> slots;
  for (const char* t : {"a1", "a2", "a3", "a4", "a5", "a6"}) slots.push_back(Add(t));
  ASSERT_TRUE(store::DeleteRecordAt(s().db, slots[3]));
  s().list->count = 0;
  for (int k : {4, 3, 1, 0})
    s().list->Append(static_cast<int16_t>(slots[static_cast<std::size_t>(k)]));
  ReplaceOptions o;
  o.whole_database = false;
  const auto r = Run(o, "a", "b");
  EXPECT_EQ(display_.asked.size(), 3u);
  EXPECT_EQ(r.done, 4);
  EXPECT_EQ(r.updated, 3);
  EXPECT_EQ(Topic(slots[4]), "b5");
  EXPECT_EQ(Topic(slots[2]), "a3");
  EXPECT_EQ(Topic(slots[5]), "a6");
  EXPECT_EQ(s().list->count, 4);
}

TEST_F(ReplaceTest, AnInterruptKeepsWhatWasStored) {
  std::vector<int> slots;
  for (int k = 0; k < 5; ++k) slots.push_back(Add("cat"));
  // Each record takes eleven field searches plus one after its match: stop in the third.
  display_.interrupt_at = 2 * 12 + 3;
  const auto r = Run(NoAsking(), "cat", "dog");
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.updated, 2);
  EXPECT_EQ(Topic(slots[1]), "dog");
  EXPECT_EQ(Topic(slots[2]), "cat");
  EXPECT_EQ(Topic(slots[4]), "cat");
}

TEST_F(ReplaceTest, WholeDatabaseTakesEverySlotInOrderAcrossBlocks) {
  // More records than a block of DataRecords holds, some deleted, every seventh holding the text.
  std::vector<int> slots;
  for (int k = 0; k < 300; ++k) slots.push_back(Add(k % 7 == 0 ? "cat" : "dog"));
  for (int k : {0, 150, 299}) ASSERT_TRUE(store::DeleteRecordAt(s().db, slots[k]));
  const auto r = Run(ReplaceOptions{}, "cat", "cow");
  EXPECT_EQ(r.done, 300);
  EXPECT_EQ(r.updated, 300 / 7 + 1 - 1);  // the live sevenths; 0 is deleted
  std::vector<int> expected;
  for (int k = 7; k < 300; k += 7) expected.push_back(k);
  EXPECT_EQ(display_.updated.size(), expected.size());
  for (int k = 7; k < 300; k += 7) EXPECT_EQ(Topic(slots[static_cast<std::size_t>(k)]), "cow");
  EXPECT_EQ(Topic(slots[8]), "dog");
}

TEST_F(ReplaceTest, ARecordMovedToTheUndatedChainLeavesItsNeighboursSound) {
  // A month without a day stands on a chain of its own but is stored back as no date, which
  // moves it to the undated chain and changes its neighbours' links after their block was read.
  store::Record r = store::BlankRecord();
  r.data.topic.Set("cat");
  r.index.month = 5;  // day 0: the chain of 30 April
  ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  r.index.day = 30;
  r.index.month = 4;
  const auto neighbour = store::AddRecord(s().db, r, *s().list);
  ASSERT_TRUE(neighbour.has_value());
  const auto result = Run(NoAsking(), "cat", "cow");  // Run checks the chains
  EXPECT_EQ(result.updated, 2);
  EXPECT_EQ(Read(0).index.month, 0);
  EXPECT_EQ(Topic(*neighbour), "cow");
}

TEST_F(ReplaceTest, OptionMarksRoundTrip) {
  const session::CarriedState fresh;
  const ReplaceOptions o = retrieval::OptionsFromMarks(fresh.replace_marks);
  EXPECT_TRUE(o.whole_database);
  EXPECT_TRUE(o.ask);
  EXPECT_FALSE(o.find_only);
  EXPECT_FALSE(o.case_sensitive);
  ReplaceOptions p;
  p.whole_database = false;
  p.case_sensitive = true;
  EXPECT_EQ(retrieval::MarksFromOptions(p), (std::array<uint8_t, 5>{0, 1, 0, 1, 1}));
}

}  // namespace
