// Keyword search over a small Database: word cutting, the fields choices, unmatched, the
// current-list scope, and a comparison with a plain model of the same records.
#include "retrieval/keyword_search.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "store/chains.h"
#include "tests/support/numbered.h"
#include "tests/support/session_fixture.h"

namespace {

using retrieval::SearchFields;
using retrieval::SearchQuery;
using retrieval::SearchScope;

// The texts of one test record; fields not named here stay blank.
struct Rec {
  std::string key, topic, note, program;
};

// About forty records, Keys with punctuation; slots 5, 17 and 30 are deleted.
std::vector<Rec> FixtureRecords() {
  // A record's position here is its slot number, which the expected lists and kDeleted use, so a
  // new record belongs after the last named one, where it replaces a filler.
  std::vector<Rec> r = {
      {"smith,john", "friend", "", ""},      {"PARIS trip", "travel", "", ""},
      {"spare parts", "car", "", ""},        {"", "orphan topic", "no key here", ""},
      {"part-time job", "work", "", ""},     {"deleted xylophone", "xray", "", ""},
      {"(quoted) \"name\"", "misc", "", ""}, {"abcdefghijklmnopqrstu", "long", "", ""},
      {"new york", "city", "", ""},          {"o'brien;pat", "friend", "", ""},
      {"plain", "zebra topic", "", ""},      {"notes only", "", "the xenon lamp", ""},
      {"program only", "", "", "XEDIT.EXE"},
  };
  // Fillers bring the total to 40, with Keys and Topics that none of the searched words begin.
  for (int i = static_cast<int>(r.size()); i < 40; ++i) {
    r.push_back({test_support::Numbered("filler ", i), test_support::Numbered("t", i), "", ""});
  }
  return r;
}
// Slot 5 holds words starting with X that no live record has in its Key or Topic, so a search that
// read deleted records would show it. Slots 17 and 30 are fillers.
const std::set<int> kDeleted = {5, 17, 30};

class KeywordSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ts_.opened);
    Fill(FixtureRecords());
  }
  // Adds the records in order and then deletes the slots in kDeleted. The deletions have to wait
  // until slot 30 exists.
  void Fill(const std::vector<Rec>& records) {
    session::Session& s = *ts_.session;
    // AddRecord wants an ItemList; a separate one keeps the filling away from the session's list,
    // which the tests set up themselves.
    auto scratch = std::make_unique<session::ItemList>();
    for (const Rec& r : records) {
      store::Record rec = store::BlankRecord();
      rec.index.key.Set(r.key);
      rec.data.topic.Set(r.topic);
      rec.data.note_line3.Set(r.note);
      rec.data.program.Set(r.program);
      ASSERT_TRUE(store::AddRecord(s.db, rec, *scratch).has_value());
    }
    for (int slot : kDeleted) ASSERT_TRUE(store::DeleteRecordAt(s.db, slot));
  }
  // Runs one search and returns the resulting list, keeping the return value in found_ so that a
  // test can check both. On a miss the slots returned are those of the list that was there before.
  // The defaults search the Keys of the whole database, with punctuation excluded.
  std::vector<int> Search(std::vector<std::string> words, SearchFields fields = SearchFields::kKey,
                          bool unmatched = false, bool exclude = true,
                          SearchScope scope = SearchScope::kEntireDatabase) {
    SearchQuery q{scope, fields, unmatched, std::move(words)};
    found_ = retrieval::KeywordSearch(ts_.session->db, list(), q, exclude);
    return Items();
  }
  // Copies the list into a vector for comparison; its positions run from 1 to count, not from 0.
  std::vector<int> Items() {
    std::vector<int> slots;
    for (int k = 1; k <= list().count; ++k) slots.push_back(list().Entry(k));
    return slots;
  }
  session::ItemList& list() { return *ts_.session->list; }
  // Sets the previous list and the position a miss must restore. The position counts from 1, and
  // an empty list takes 0.
  void SetList(const std::vector<int>& slots, int current) {
    list().Clear();
    for (int s : slots) list().Append(static_cast<int16_t>(s));
    list().current = current;
  }

  test_support::TempSession ts_{"quilldex_search"};
  bool found_ = false;
};

// Keywords are given in upper case, the form KeywordFromField produces, while the records are in
// mixed case.
TEST_F(KeywordSearchTest, WordsAndPrefixes) {
  struct Case {
    std::vector<std::string> words;
    SearchFields fields;
    bool exclude;
    std::vector<int> want;
  };
  // With exclude on, punctuation separates words, so JOHN is found in "smith,john". With it off
  // the comma is part of one long word, which only a keyword starting at SMITH can match. Several
  // keywords are alternatives: FRIEND and PLAIN give slots 0 and 9 by Topic and 10 by Key.
  const std::vector<Case> cases = {
      // PAR begins PARIS and "part", not "spare" nor "part-time"'s second half.
      {{"PAR"}, SearchFields::kKey, true, {1, 2, 4}},
      {{"JOHN"}, SearchFields::kKey, true, {0}},
      {{"JOHN"}, SearchFields::kKey, false, {}},
      {{"SMITH,JOHN"}, SearchFields::kKey, false, {0}},
      {{"QUOTED", "NAME"}, SearchFields::kKey, true, {6}},
      {{"PAT"}, SearchFields::kKey, true, {9}},
      {{"BRIEN"}, SearchFields::kKey, true, {9}},
      // A word counts by its first 16 characters.
      {{"ABCDEFGHIJKLMNOP"}, SearchFields::kKey, true, {7}},
      {{"NEW"}, SearchFields::kKey, true, {8}},
      // The deleted record's words are never found.
      {{"XYLOPHONE"}, SearchFields::kKey, true, {}},
      {{"ZEBRA"}, SearchFields::kKey, true, {}},
      {{"ZEBRA"}, SearchFields::kTopic, true, {10}},
      {{"ZEBRA"}, SearchFields::kBoth, true, {10}},
      {{"FRIEND", "PLAIN"}, SearchFields::kBoth, true, {0, 9, 10}},
      {{"XENON"}, SearchFields::kBoth, true, {}},
      {{"XENON"}, SearchFields::kEntireRecord, true, {11}},
      {{"XEDIT"}, SearchFields::kEntireRecord, true, {12}},
      {{"X"}, SearchFields::kEntireRecord, true, {11, 12}},
  };
  for (const Case& c : cases) {
    // A miss brings the previous list back, so it must be empty here; otherwise the hits of the
    // preceding case would appear as the result of this one.
    SetList({}, 0);
    EXPECT_EQ(Search(c.words, c.fields, false, c.exclude), c.want)
        << c.words[0] << " fields " << int(c.fields) << " exclude " << c.exclude;
  }
}

TEST_F(KeywordSearchTest, UnmatchedListsEveryLiveRecordWithoutAMatchEmptyKeysIncluded) {
  // The only Key word starting with X belongs to deleted slot 5, so no live Key matches and all 37
  // live slots are expected.
  const std::vector<int> got = Search({"X"}, SearchFields::kKey, true);
  std::vector<int> want;
  for (int slot = 0; slot < 40; ++slot) {
    if (!kDeleted.contains(slot)) want.push_back(slot);
  }
  EXPECT_EQ(got, want);  // slot 3 has an empty Key
  EXPECT_EQ(list().current, 1);
  // Slot 10 has the Topic "zebra topic", so it is the one record that drops out when the Topics
  // are searched.
  std::erase(want, 10);
  EXPECT_EQ(Search({"ZEB"}, SearchFields::kTopic, true), want);
}

TEST_F(KeywordSearchTest, CurrentListKeepsTheMatchesInListOrderOrComesBackWhole) {
  const std::vector<int> ten = {39, 2, 8, 1, 20, 4, 0, 22, 3, 33};
  SetList(ten, 6);
  // The whole database would give 1, 2, 4. The list names 2 before 1 and 1 before 4, and that
  // order has to survive.
  EXPECT_EQ(Search({"PAR"}, SearchFields::kKey, false, true, SearchScope::kCurrentList),
            (std::vector<int>{2, 1, 4}));
  EXPECT_TRUE(found_);
  EXPECT_EQ(list().current, 1);

  // The search above replaced the list, so it is set again before the miss is tried.
  SetList(ten, 6);
  EXPECT_EQ(
      Search({"NOTHING"}, SearchFields::kEntireRecord, false, true, SearchScope::kCurrentList),
      ten);
  EXPECT_FALSE(found_);
  EXPECT_EQ(list().current, 6);

  // A deleted slot on a stale list is dropped, unmatched or not.
  SetList({5, 3, 0}, 2);
  // Of the three, 5 is deleted, 0 contains JOHN and is therefore not unmatched, and only 3, with
  // its empty Key, remains.
  EXPECT_EQ(Search({"JOHN"}, SearchFields::kKey, true, true, SearchScope::kCurrentList),
            (std::vector<int>{3}));
}

// A damaged list naming a slot past the files: a long list, answered from the block scan, reads
// that entry on its own as a short one does, and it is reported the same way (once, as damage).
class DamagedListTest : public KeywordSearchTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses the length: true gives 41 entries, false gives the bad one alone.
TEST_P(DamagedListTest, ASlotPastTheFilesIsReportedWhateverTheListsLength) {
  std::vector<int> slots;
  if (GetParam()) {
    for (int slot = 0; slot < 40; ++slot) slots.push_back(slot);
  }
  // Slots count from 0, so slot_count is the first number past the end of the files.
  slots.push_back(ts_.session->db.slot_count);
  SetList(slots, 1);
  Search({"X"}, SearchFields::kEntireRecord, true, true, SearchScope::kCurrentList);
  // A slot out of range is damage in the list, not a failed file operation, so only the corruption
  // count may change, and by exactly one.
  EXPECT_TRUE(ts_.shell->operations.empty());
  EXPECT_EQ(ts_.shell->corruptions, 1);
}
INSTANTIATE_TEST_SUITE_P(ShortAndLong, DamagedListTest, ::testing::Bool());

TEST_F(KeywordSearchTest, NothingToFindKeepsThePreviousList) {
  // Three ways to find nothing: no keyword at all, a keyword made only of excluded characters, and
  // a word that no record has.
  const std::vector<std::vector<std::string>> queries = {{}, {"((.))"}, {"QWERTY"}};
  for (const auto& words : queries) {
    SetList({7, 8}, 2);
    EXPECT_EQ(Search(words, SearchFields::kEntireRecord), (std::vector<int>{7, 8}));
    EXPECT_FALSE(found_);
    EXPECT_EQ(list().current, 2);
  }
  // Keywords of excluded characters alone match no word, so unmatched lists every live record.
  EXPECT_EQ(Search({"()"}, SearchFields::kKey, true).size(), 40u - kDeleted.size());
}

// Leading blanks are removed before the cut, so "   paris  " gives PARIS and not an empty word.
// The 19 letters of the last text are cut to 16, the length by which words are compared.
TEST(KeywordFromField, TrimsUpperCasesAndCutsAtTheFirstInnerSpace) {
  EXPECT_EQ(retrieval::KeywordFromField("new york"), "NEW");
  EXPECT_EQ(retrieval::KeywordFromField("   paris  "), "PARIS");
  EXPECT_EQ(retrieval::KeywordFromField("    "), "");
  EXPECT_EQ(retrieval::KeywordFromField("abcdefghijklmnopqrs"), "ABCDEFGHIJKLMNOP");
}

TEST_F(KeywordSearchTest, DamagedLengthBytesCountAsTheCapacity) {
  session::Session& s = *ts_.session;
  store::IndexEntry index;
  ASSERT_TRUE(store::ReadIndexEntry(s.db, 10, index));
  index.key.length = 255;  // the 48 characters after "plain" are spaces
  // The mark lies far behind the five letters of "plain", after blanks, so it is a word of its own
  // and is found only if the damaged length is read as the full capacity.
  index.key.chars[47] = '#';
  ASSERT_TRUE(store::WriteIndexEntry(s.db, 10, index));
  store::DataRecord data;
  ASSERT_TRUE(store::ReadDataRecord(s.db, 39, data));
  // The same check for a field of the data record, which only a search of the entire record reads.
  data.parameters.length = 200;
  data.parameters.chars[49] = '%';
  ASSERT_TRUE(store::WriteDataRecord(s.db, 39, data));
  EXPECT_EQ(Search({"#"}, SearchFields::kKey), (std::vector<int>{10}));
  EXPECT_EQ(Search({"%"}, SearchFields::kEntireRecord), (std::vector<int>{39}));
  // The list now holds just slot 39 from the search before, so this search reads that entry on its
  // own, where the previous one scanned the whole database. Both must treat the damaged length
  // alike.
  EXPECT_EQ(Search({"%"}, SearchFields::kEntireRecord, false, true, SearchScope::kCurrentList),
            (std::vector<int>{39}));
  EXPECT_TRUE(ts_.shell->operations.empty());
}

// --- the same questions over a plain model of the records -----------------------------------

// Cuts with std::string operations, independently of the engine's matcher.
bool ModelMatches(std::string text, const std::vector<std::string>& keywords, bool exclude) {
  // Only the first 62 characters of a field take part, so a word beyond them does not count and
  // one that crosses the limit is cut there.
  text = text.substr(0, 62);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Excluded characters become blanks and are not removed, so "a.b" turns into the two words A
    // and B, not AB.
    if (exclude && retrieval::kExcludedCharacters.find(c) != std::string_view::npos) c = ' ';
  }
  std::size_t i = 0;
  while ((i = text.find_first_not_of(' ', i)) != std::string::npos) {
    // For the last word find returns npos, and taking the smaller value turns that into the end of
    // the text.
    const std::size_t end = std::min(text.find(' ', i), text.size());
    const std::string word = text.substr(i, std::min<std::size_t>(end - i, 16));
    for (const std::string& k : keywords) {
      // An empty keyword would be a prefix of every word, so callers must leave empty ones out.
      if (word.starts_with(k)) return true;
    }
    i = end;
  }
  return false;
}

// Has a session of its own without the fixed records, since the test fills it with random ones.
class KeywordSearchModelTest : public ::testing::Test {
 protected:
  test_support::TempSession ts_{"quilldex_search_model"};
};

// Builds 60 random records in the files and in memory, then asks both the same 200 random
// questions. The expected list comes from ModelMatches alone.
TEST_F(KeywordSearchModelTest, FilesAndModelGiveTheSameLists) {
  ASSERT_TRUE(ts_.opened);
  session::Session& s = *ts_.session;
  // The fixed seed repeats the same records and questions on each run of a build, so the round
  // number in a failure message can be reproduced. An added or removed draw shifts everything
  // after it.
  std::mt19937 rng(20261222);
  // Chosen to nearly match one another: "par" begins "paris" and "part" but not "spare", "new"
  // begins "newt", one word is longer than 16 letters, and several have punctuation at the edges
  // or inside.
  const std::vector<std::string> vocabulary = {
      "par",
      "paris",
      "part",
      "spare",
      "smith,john",
      "o'brien",
      "(x)",
      "new",
      "newt",
      "york",
      "abcdefghijklmnopqrstuv",
      "zeta",
      "z",
      "a.b",
      "x/y",
      "{brace}",
      "[sq]",
      "semi;colon",
      "",
  };
  auto word = [&] { return vocabulary[rng() % vocabulary.size()]; };
  // Each word is followed by one or two blanks, so fields get trailing blanks and, where the empty
  // word comes up, leading ones or nothing but blanks.
  auto text = [&](int words) {
    std::string t;
    for (int i = 0; i < words; ++i) t += word() + (rng() % 3 == 0 ? "  " : " ");
    return t;
  };
  std::vector<store::Record> model;
  std::set<int> deleted;
  auto scratch = std::make_unique<session::ItemList>();
  for (int slot = 0; slot < 60; ++slot) {
    store::Record rec = store::BlankRecord();
    rec.index.key.Set(text(rng() % 4));
    rec.data.topic.Set(text(rng() % 3));
    rec.data.supp2.Set(text(rng() % 2));
    rec.data.note_line1.Set(text(rng() % 6));
    rec.data.parameters.Set(text(rng() % 3));
    ASSERT_TRUE(store::AddRecord(s.db, rec, *scratch).has_value());
    // The model keeps the same record that was stored, so whatever Set made of a text holds for
    // both sides.
    model.push_back(rec);
  }
  // A slot can be drawn twice. The set then holds it once, and deleting it again must still
  // succeed.
  for (int i = 0; i < 8; ++i) {
    const int slot = static_cast<int>(rng() % 60);
    deleted.insert(slot);
    ASSERT_TRUE(store::DeleteRecordAt(s.db, slot));
  }
  for (int round = 0; round < 200; ++round) {
    SearchQuery q;
    q.scope = rng() % 3 == 0 ? SearchScope::kCurrentList : SearchScope::kEntireDatabase;
    // Draws a number from 3 to 6, so this relies on the SearchFields choices having those values.
    q.fields = static_cast<SearchFields>(3 + rng() % 4);
    q.unmatched = rng() % 4 == 0;
    const bool exclude = rng() % 2 == 0;
    for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n; ++k) {
      // A keyword is the first one to five characters of a vocabulary word. The empty word gives
      // an empty keyword, which is dropped, so a query can end up with no keywords at all.
      std::string kw = retrieval::KeywordFromField(word().substr(0, 1 + rng() % 5));
      if (!kw.empty()) q.keywords.push_back(kw);
    }
    std::vector<int> input;
    for (int slot = 0; slot < 60; ++slot) input.push_back(slot);
    std::shuffle(input.begin(), input.end(), rng);
    // Leaves 0 to 29 slots in random order, deleted ones among them, so stale and empty lists are
    // tried too.
    input.resize(rng() % 30);
    // Short lists are read entry by entry, long ones through the block scan; a slot listed
    // twice counts twice either way.
    if (!input.empty() && rng() % 4 == 0) input.push_back(input.front());
    s.list->Clear();
    for (int slot : input) s.list->Append(static_cast<int16_t>(slot));
    s.list->current = input.empty() ? 0 : 1;
    // The list set above stays in place as the one a miss must restore; only the model's
    // candidates change, to every slot in ascending order.
    if (q.scope == SearchScope::kEntireDatabase) {
      input.clear();
      for (int slot = 0; slot < 60; ++slot) input.push_back(slot);
    }

    std::vector<int> want;
    for (int slot : input) {
      // Skipped before the match is judged, or a deleted record would be listed as unmatched.
      if (deleted.contains(slot)) continue;
      const store::Record& r = model[slot];
      std::vector<std::string> texts;
      // The two tests together cover the choices: Key only, Topic only, and both for the remaining
      // two, of which the entire record adds nine more fields.
      if (q.fields != SearchFields::kTopic) texts.push_back(r.index.key.Get());
      if (q.fields != SearchFields::kKey) texts.push_back(r.data.topic.Get());
      if (q.fields == SearchFields::kEntireRecord) {
        for (const std::string& t :
             {r.data.supp1.Get(), r.data.supp2.Get(), r.data.supp3.Get(), r.data.note_line1.Get(),
              r.data.note_line2.Get(), r.data.note_line3.Get(), r.data.note_line4.Get(),
              r.data.program.Get(), r.data.parameters.Get()}) {
          texts.push_back(t);
        }
      }
      bool matched = false;
      for (const std::string& t : texts) matched = matched || ModelMatches(t, q.keywords, exclude);
      // Keeps matches normally and the others when unmatched is set, as the comparison flips the
      // result.
      if (matched != q.unmatched) want.push_back(slot);
    }
    // Has to be copied before the search, which overwrites the list when it finds something.
    std::vector<int> before;
    for (int k = 1; k <= s.list->count; ++k) before.push_back(s.list->Entry(k));
    const int before_current = s.list->current;

    const bool found = retrieval::KeywordSearch(s.db, *s.list, q, exclude);
    std::vector<int> got;
    for (int k = 1; k <= s.list->count; ++k) got.push_back(s.list->Entry(k));
    // Without keywords nothing is found even when unmatched is set, although the model would then
    // have listed every live candidate.
    const bool expect_found = !q.keywords.empty() && !want.empty();
    EXPECT_EQ(found, expect_found) << "round " << round;
    EXPECT_EQ(got, expect_found ? want : before) << "round " << round;
    EXPECT_EQ(s.list->current, expect_found ? 1 : before_current) << "round " << round;
  }
  EXPECT_TRUE(ts_.shell->operations.empty());
}

}  // namespace
