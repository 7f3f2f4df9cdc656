// The pick-list compile and reader over a Database on a temporary drive: the words as Search
// cuts them, the 17-byte records in order, any number of words in any order, interruption,
// failures, and damaged or left-over files.
#include "retrieval/pick_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "store/chains.h"
#include "tests/support/numbered.h"
#include "tests/support/session_fixture.h"

namespace {

using retrieval::PickKind;

// The words a file holds, and its bytes.
struct PickFile {
  std::vector<std::string> words;
  std::vector<uint8_t> bytes;
};

// Drive D of the session is the host directory "d" under ts_.root, so a test can plant or read a
// file with host streams and let the product see the same file as D:\TEST plus its extension.
// Failures the product reports collect in ts_.shell->operations, which the tests compare as a
// whole.
class PickListTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test uses a session that did
  // not open.
  void SetUp() override { ASSERT_TRUE(ts_.opened); }
  session::Session& s() { return *ts_.session; }
  std::filesystem::path HostFile(std::string_view extension) {
    return ts_.root / "d" / ("TEST" + std::string(extension));
  }
  // The strings in more fill the note lines from the first; those past the fourth are ignored. A
  // failed ASSERT here returns from Add only, and the test body goes on.
  void Add(const std::string& key, const std::string& topic = "",
           const std::vector<std::string>& more = {}) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(key);
    r.data.topic.Set(topic);
    store::Text<62>* lines[] = {&r.data.note_line1, &r.data.note_line2, &r.data.note_line3,
                                &r.data.note_line4};
    for (std::size_t i = 0; i < more.size() && i < 4; ++i) lines[i]->Set(more[i]);
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  }
  retrieval::CompileResult Compile(PickKind kind, bool exclude = true,
                                   retrieval::CompileProgress* progress = nullptr) {
    return retrieval::CompilePickList(s().db, kind, exclude, *ts_.shell, progress);
  }
  // Reads the file straight from the host, without PickListReader. A missing file and an empty one
  // both give no words, so tests that care about the difference check the file itself.
  PickFile Read(PickKind kind) {
    PickFile f;
    std::ifstream in(HostFile(retrieval::PickListExtension(kind)), std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // Steps through whole records only: 34 bytes give records at 0 and 17. A shorter tail stays in
    // bytes but adds no word.
    for (std::size_t at = 0; at + 17 <= f.bytes.size(); at += 17) {
      f.words.push_back(
          retrieval::PickWordFromRecord(std::span<const uint8_t, 17>(f.bytes.data() + at, 17)));
    }
    return f;
  }

  test_support::TempSession ts_{"quilldex_pick_list"};
};

TEST_F(PickListTest, WordsAreCutAsSearchCutsThemWithAndWithoutExclude) {
  Add("Smith, J. (London)", "smith");
  // With exclude on, the comma, full stop and brackets act as blanks, leaving SMITH, J and LONDON.
  EXPECT_EQ(Compile(PickKind::kKey, true).words, 3);
  EXPECT_EQ(Read(PickKind::kKey).words, (std::vector<std::string>{"J", "LONDON", "SMITH"}));
  Compile(PickKind::kKey, false);
  // Without exclude the punctuation stays on its word, and "(" has a lower byte value than any
  // letter, so "(LONDON)" comes first.
  EXPECT_EQ(Read(PickKind::kKey).words, (std::vector<std::string>{"(LONDON)", "J.", "SMITH,"}));
  // Both: the Topic's word is the Key's, and kept once.
  Compile(PickKind::kBoth, true);
  EXPECT_EQ(Read(PickKind::kBoth).words, (std::vector<std::string>{"J", "LONDON", "SMITH"}));
  EXPECT_TRUE(ts_.shell->operations.empty());
}

TEST_F(PickListTest, LongWordsCountByTheirFirstSixteenAndRecordsAreSeventeenBytes) {
  Add("abcdefghijklmnopqrst abcdefghijklmnopXYZ ab");
  // The first two words share their first sixteen letters and become one entry; "ab" is the other.
  EXPECT_EQ(Compile(PickKind::kKey).words, 2);
  const PickFile f = Read(PickKind::kKey);
  // Fatal on purpose, since the checks below index fixed offsets in these bytes.
  ASSERT_EQ(f.bytes.size(), 34u);
  EXPECT_EQ(f.words, (std::vector<std::string>{"AB", "ABCDEFGHIJKLMNOP"}));
  // A shorter word before the longer one it begins; the bytes after a word are zero.
  EXPECT_EQ(f.bytes[0], 2);
  EXPECT_TRUE(
      std::all_of(f.bytes.begin() + 3, f.bytes.begin() + 17, [](uint8_t b) { return b == 0; }));
  // The second record starts at byte 17 with its own length byte.
  EXPECT_EQ(f.bytes[17], 16);
  EXPECT_FALSE(std::filesystem::exists(HostFile(".$PL")));
}

TEST_F(PickListTest, EachKindReadsItsTextsAndSkipsDeletedRecords) {
  Add("alpha", "beta", {"gamma delta"});
  Add("", "epsilon");
  Add("zeta", "");
  Add("gone", "gone", {"gone"});
  s().list->current = 4;
  // Index 3 is the fourth record added, "gone", whose word must be missing from every list below.
  ASSERT_TRUE(store::DeleteRecordAt(s().db, 3));
  const retrieval::CompileResult key = Compile(PickKind::kKey);
  EXPECT_EQ(key.done, 2);  // the record with an empty Key is not counted
  EXPECT_EQ(Read(PickKind::kKey).words, (std::vector<std::string>{"ALPHA", "ZETA"}));
  EXPECT_EQ(Compile(PickKind::kTopic).done, 2);
  EXPECT_EQ(Read(PickKind::kTopic).words, (std::vector<std::string>{"BETA", "EPSILON"}));
  // A record counts once when either text is filled: alpha, epsilon and zeta make 3, although
  // alpha has both.
  EXPECT_EQ(Compile(PickKind::kBoth).done, 3);
  EXPECT_EQ(Read(PickKind::kBoth).words,
            (std::vector<std::string>{"ALPHA", "BETA", "EPSILON", "ZETA"}));
  Compile(PickKind::kGlobal);
  EXPECT_EQ(Read(PickKind::kGlobal).words,
            (std::vector<std::string>{"ALPHA", "BETA", "DELTA", "EPSILON", "GAMMA", "ZETA"}));
}

// A model of the cutting written apart from the product's: fold, blank out, split, cut to 16.
std::set<std::string> ModelWords(const std::vector<std::string>& texts, bool exclude) {
  std::set<std::string> words;  // std::string orders its bytes as unsigned, as the file does
  for (std::string t : texts) {
    // The random test makes no text longer than 62, so this cut changes nothing there.
    t = t.substr(0, 62);
    for (char& c : t) {
      // Only a to z are folded; high bytes such as \xe9 keep their value.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (exclude && std::string_view("\"'()*,./;<=>[]{}").find(c) != std::string_view::npos) {
        c = ' ';
      }
    }
    std::size_t i = 0;
    while ((i = t.find_first_not_of(' ', i)) != std::string::npos) {
      // The last word has no blank after it: find gives npos, and min turns that into the end of
      // the text.
      const std::size_t end = std::min(t.find(' ', i), t.size());
      // The set sees the word after the cut, so two long words with the same first sixteen bytes
      // become one.
      words.insert(t.substr(i, std::min<std::size_t>(end - i, 16)));
      i = end;
    }
  }
  return words;
}

TEST_F(PickListTest, EveryKindEqualsTheSortedSetOfItsWordsForRandomDatabases) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(1312);
  // The second blank makes word breaks more frequent, and letters in both cases produce words that
  // are equal only after folding. Control and high bytes test the ordering by unsigned value.
  const std::string alphabet = "abcAB  ,.(\"';xyz\x01\x7f\xe9\x81";
  auto text = [&](std::size_t max) {
    std::string t;
    // The length runs from 0 to max inclusive, so empty texts occur too.
    for (std::size_t n = rng() % (max + 1); n > 0; --n) t += alphabet[rng() % alphabet.size()];
    return t;
  };
  std::vector<std::string> keys, topics, all;
  for (int r = 0; r < 300; ++r) {
    const std::string key = text(44), topic = text(20);
    std::vector<std::string> notes = {text(62), text(62), text(20), text(62)};
    Add(key, topic, notes);
    keys.push_back(key);
    topics.push_back(topic);
    all.insert(all.end(), {key, topic});
    all.insert(all.end(), notes.begin(), notes.end());
  }
  std::vector<std::string> both = keys;
  both.insert(both.end(), topics.begin(), topics.end());
  // The second pass compiles each kind over the file left by the first, so old words that survived
  // would show up as a difference.
  for (const bool exclude : {true, false}) {
    const std::vector<std::pair<PickKind, const std::vector<std::string>*>> cases = {
        {PickKind::kKey, &keys},
        {PickKind::kTopic, &topics},
        {PickKind::kBoth, &both},
        {PickKind::kGlobal, &all}};
    for (const auto& [kind, texts] : cases) {
      Compile(kind, exclude);
      const std::set<std::string> model = ModelWords(*texts, exclude);
      EXPECT_EQ(Read(kind).words, std::vector<std::string>(model.begin(), model.end()))
          << static_cast<int>(kind) << " exclude " << exclude;
    }
  }
  EXPECT_TRUE(ts_.shell->operations.empty());
}

TEST_F(PickListTest, ManyWordsInDescendingOrderAndFortyThousandDistinctAreComplete) {
  // 1,200 Keys met in descending order: the deepest tree a work file would have built.
  std::vector<std::string> expected;
  for (int n = 1200; n >= 1; --n) {
    // Adding 10000 gives every number five digits, so text order is also number order.
    Add(test_support::Numbered("W", 10000 + n));
    expected.push_back(test_support::Numbered("W", 10000 + n));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Compile(PickKind::kKey).words, 1200);
  EXPECT_EQ(Read(PickKind::kKey).words, expected);

  // 1,500 more records with four note lines of seven new words each: with the 1,200 Keys,
  // 43,200 distinct words for the entire record.
  for (int r = 0; r < 1500; ++r) {
    std::vector<std::string> lines;
    for (int l = 0; l < 4; ++l) {
      std::string line;
      for (int w = 0; w < 7; ++w) {
        if (w > 0) line += ' ';
        // Each record takes 28 numbers, 7 to a line, so none repeats: r = 1, l = 2, w = 3 gives
        // 100000 + 28 + 14 + 3 = 100045. A line is 7 words of 7 characters and 6 blanks, 55 in
        // all, which fits the 62 of a note line.
        line += test_support::Numbered("N", 100000 + r * 28 + l * 7 + w);
      }
      lines.push_back(line);
    }
    Add("", "", lines);
  }
  const retrieval::CompileResult global = Compile(PickKind::kGlobal);
  EXPECT_EQ(global.words, 43200);
  const PickFile f = Read(PickKind::kGlobal);
  ASSERT_EQ(f.words.size(), 43200u);
  EXPECT_TRUE(std::is_sorted(f.words.begin(), f.words.end()));
  // Sorted order with no equal neighbours proves that all the words are distinct.
  EXPECT_EQ(std::adjacent_find(f.words.begin(), f.words.end()), f.words.end());
  EXPECT_EQ(f.words.front(), "N100000");
  EXPECT_EQ(f.words.back(), "W11200");
}

class StopAfter : public retrieval::CompileProgress {
 public:
  explicit StopAfter(int records) : records_(records) {}
  // Answers false for the first records_ questions and true from then on. With 150, the 151st
  // question stops the compile; with 0, the very first does.
  bool Interrupted() override { return asked_++ >= records_; }
  void ShowDone(int done) override { shown.push_back(done); }
  std::vector<int> shown;

 private:
  int records_;
  int asked_ = 0;
};

TEST_F(PickListTest, AStoppedCompileWritesTheWordsGatheredSoFar) {
  for (int n = 0; n < 250; ++n) Add(test_support::Numbered("K", 1000 + n));
  StopAfter stop(150);
  const retrieval::CompileResult r = Compile(PickKind::kKey, true, &stop);
  EXPECT_TRUE(r.interrupted);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.done, 150);
  // Progress is shown at 100 records, and the stop at 150 adds no report of its own.
  EXPECT_EQ(stop.shown, std::vector<int>{100});
  const PickFile f = Read(PickKind::kKey);
  ASSERT_EQ(f.words.size(), 150u);
  // Keys run from K1000, so the 150th is K1149.
  EXPECT_EQ(f.words.back(), "K1149");
  EXPECT_TRUE(ts_.shell->operations.empty());
}

TEST_F(PickListTest, NoWordLeavesAnEmptyFileAndReportsTheFailedRead) {
  Add("", "only a topic");
  const retrieval::CompileResult r = Compile(PickKind::kKey);
  // The only record has no Key, so the list gets no word; this counts as a failure, unlike an
  // interruption that has gathered words.
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kRead});
  ASSERT_TRUE(std::filesystem::exists(HostFile(".PLK")));
  EXPECT_EQ(std::filesystem::file_size(HostFile(".PLK")), 0u);
  // Stopped before the first word, the same.
  ts_.shell->operations.clear();
  // The Topic does hold words, but the stop comes before any is gathered.
  StopAfter at_once(0);
  EXPECT_TRUE(Compile(PickKind::kTopic, true, &at_once).failed);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kRead});
}

TEST_F(PickListTest, ALeftOverWorkFileIsIgnoredAndErased) {
  // The temporary stream closes at the end of the statement, so the stale bytes are on disk before
  // the compile starts.
  std::ofstream(HostFile(".$PL"), std::ios::binary) << "stale tree nodes";
  Add("fresh");
  EXPECT_EQ(Compile(PickKind::kKey).words, 1);
  EXPECT_EQ(Read(PickKind::kKey).words, std::vector<std::string>{"FRESH"});
  EXPECT_FALSE(std::filesystem::exists(HostFile(".$PL")));
}

TEST_F(PickListTest, FileFailuresAreReportedWithThePickListOperations) {
  Add("word");
  // A directory where the file would be: it cannot be made.
  std::filesystem::create_directory(HostFile(".PLT"));
  // The record's Topic is empty, which by itself would be reported as kRead. Expecting kOpen alone
  // shows that the compile ends at the file it could not make.
  EXPECT_TRUE(Compile(PickKind::kTopic).failed);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kOpen});
#if QUILLDEX_FAULT_LAYER
  // A full disk as the list is written.
  ts_.shell->operations.clear();
  // The fault drive wraps the present D drive and is mounted in its place, so the record is still
  // found through it.
  auto faults = std::make_shared<dos::FaultDrive>(ts_.machine->DriveOn('D'));
  ts_.machine->Mount('D', faults);
  faults->FailNth(dos::IoOp::Write, 1, dos::kDiskWrite, ".PLK");
  EXPECT_TRUE(Compile(PickKind::kKey).failed);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kWrite});
#endif
}

TEST_F(PickListTest, TheReaderCountsWholeRecordsAndTakesAtMostSixteenCharacters) {
  // Three records and five bytes over. Filling with Q means that a reader going past a word's
  // length would return extra letters.
  std::vector<uint8_t> bytes(17 * 3 + 5, 'Q');
  bytes[0] = 3;     // "QQQ"
  bytes[17] = 200;  // a length byte past 16
  bytes[34] = 0;    // an empty word
  {
    // The inner block closes this stream, so the bytes are written out before the reader opens the
    // file.
    std::ofstream out(HostFile(".PLG"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  retrieval::PickListReader reader;
  ASSERT_EQ(reader.Open(*ts_.machine, "D:\\TEST.PLG"), dos::kOk);
  EXPECT_EQ(reader.count(), 3);
  std::string w;
  ASSERT_EQ(reader.Read(0, w), dos::kOk);
  EXPECT_EQ(w, "QQQ");
  ASSERT_EQ(reader.Read(1, w), dos::kOk);
  EXPECT_EQ(w, std::string(16, 'Q'));
  ASSERT_EQ(reader.Read(2, w), dos::kOk);
  EXPECT_EQ(w, "");
  EXPECT_NE(reader.Read(3, w), dos::kOk);  // the partial tail is no record
  EXPECT_EQ(reader.Close(), dos::kOk);
}

TEST(PickListFind, BisectionFindsTheFirstWordWithTheTextOrTheOneBefore) {
  const std::vector<std::string> words = {"APPLE", "BANANA", "BAND", "CHERRY", "DATE", "FIG"};
  struct Case {
    std::string text;
    int top;
  };
  // "BE" begins no word and would sort after BAND, so BAND at 2 is the top. "AA" sorts before
  // APPLE with nothing ahead of it and gives 0; "ZZ" lies past the end and gives the last index,
  // 5.
  const Case cases[] = {{"BA", 1},    {"BE", 2}, {"BAND", 2}, {"A", 0},   {"AA", 0},
                        {"APPLE", 0}, {"CH", 3}, {"ZZ", 5},   {"FIG", 5}, {"E", 4}};
  for (const Case& c : cases) {
    int reads = 0;
    const int top =
        retrieval::FindPageTop(static_cast<int>(words.size()), c.text, [&](int i, std::string& w) {
          ++reads;
          w = words[static_cast<std::size_t>(i)];
          return true;
        });
    EXPECT_EQ(top, c.top) << c.text;
    // The search may not read more often than there are words.
    EXPECT_LE(reads, 6) << c.text;
  }
  // The three-word example: BA and BE both show BANANA at the top.
  const std::vector<std::string> three = {"APPLE", "BANANA", "CHERRY"};
  auto read3 = [&](int i, std::string& w) {
    w = three[static_cast<std::size_t>(i)];
    return true;
  };
  EXPECT_EQ(retrieval::FindPageTop(3, "BA", read3), 1);
  EXPECT_EQ(retrieval::FindPageTop(3, "BE", read3), 1);
  // No words gives -1, as there is no index to show; a failed read below gives the same value.
  EXPECT_EQ(retrieval::FindPageTop(0, "BA", read3), -1);
  EXPECT_EQ(retrieval::FindPageTop(3, "BA", [](int, std::string&) { return false; }), -1);
}

}  // namespace
