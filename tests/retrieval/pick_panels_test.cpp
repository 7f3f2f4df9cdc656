// The pick-list boxes run in-process with queued keys and clicks: the LIST screen's compile box,
// and the Search panel's chooser and viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "platform/video/headless.h"
#include "retrieval/pick_compile_panel.h"
#include "retrieval/pick_list.h"
#include "retrieval/search_panel.h"
#include "store/chains.h"
#include "tests/support/numbered.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"

namespace {

class PickPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ts_.opened);
    test_support::MakeTestToolkit(s(), device_);
  }
  session::Session& s() { return *ts_.session; }
  std::filesystem::path HostFile(std::string_view extension) {
    return ts_.root / "d" / ("TEST" + std::string(extension));
  }
  void Add(const std::string& key, const std::string& topic = "") {
    store::Record r = store::BlankRecord();
    r.index.key.Set(key);
    r.data.topic.Set(topic);
    ASSERT_TRUE(store::AddRecord(s().db, r, *s().list).has_value());
  }
  // A PickList file holding words, as a compile writes it.
  void WritePickList(std::string_view extension, const std::vector<std::string>& words) {
    std::ofstream out(HostFile(extension), std::ios::binary);
    for (const std::string& w : words) {
      std::string record(17, '\0');
      record[0] = static_cast<char>(w.size());
      record.replace(1, w.size(), w);
      out << record;
    }
  }
  // The Search panel with queued keys; the keywords of the search it ran (none when it ran
  // none).
  std::vector<std::string> SearchWith(const std::vector<std::string>& keys,
                                      session::GetOutcome* out = nullptr) {
    const int before = s().carried.stored_search_count;
    test_support::QueueKeys(device_, keys);
    const session::GetOutcome got = retrieval::RunSearch(s());
    if (out != nullptr) *out = got;
    if (s().carried.stored_search_count == before) return {};
    return retrieval::StoredQuery(
               s().carried.searches[static_cast<std::size_t>(s().carried.stored_search_count - 1)])
        .keywords;
  }
  // A click on keyword line k (1 to 8) of the chooser's panel at the left.
  static std::string KeywordLine(int k) { return test_support::ClickToken(60, 102 + 20 * (k - 1)); }
  void WriteNumbered(std::string_view extension, int count) {
    std::vector<std::string> words;
    for (int n = 1; n <= count; ++n) words.push_back(test_support::Numbered("W", 100 + n));
    WritePickList(extension, words);
  }
  std::uintmax_t Size(std::string_view extension) {
    return std::filesystem::file_size(HostFile(extension));
  }

  test_support::TempSession ts_{"quilldex_pick_panels"};
  test_support::BeepCountingDevice device_;
};

TEST_F(PickPanelsTest, CompileBoxCompilesEachKindUntilCancel) {
  Add("apple pie", "fruit");
  Add("banana", "fruit");
  test_support::QueueKeys(device_, {"K", "T", "G", "Esc"});
  retrieval::RunCompilePickLists(s());
  EXPECT_EQ(Size(".PLK"), 3u * 17);
  EXPECT_EQ(Size(".PLT"), 1u * 17);
  EXPECT_EQ(Size(".PLG"), 4u * 17);
  EXPECT_FALSE(std::filesystem::exists(HostFile(".PLB")));
  EXPECT_FALSE(std::filesystem::exists(HostFile(".$PL")));
  EXPECT_TRUE(ts_.shell->operations.empty());
  EXPECT_EQ(s().list->count, 2);
}

TEST_F(PickPanelsTest, ACompileThatReportsAFailureClosesTheBox) {
  Add("", "topic only");
  // The Key list finds no word: the failed read is reported and the box closes, leaving "T".
  test_support::QueueKeys(device_, {"K", "T"});
  retrieval::RunCompilePickLists(s());
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kRead});
  EXPECT_TRUE(std::filesystem::exists(HostFile(".PLK")));
  EXPECT_FALSE(std::filesystem::exists(HostFile(".PLT")));
}

TEST_F(PickPanelsTest, TheChooserBeepsAtKindsThatAreNotAvailable) {
  WritePickList(".PLK", {"ONE"});
  session::GetOutcome out;
  // Topic has no file: a beep, and the chooser stays until its Cancel; then the panel's.
  EXPECT_TRUE(SearchWith({"K", "T", "B", "C", "Esc"}, &out).empty());
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(device_.beeps, 2);
  // The chooser's help waits for a key; a click outside the chooser closes it.
  EXPECT_TRUE(
      SearchWith({"K", "H", "'x", test_support::ClickToken(600, 400), "Esc"}, &out).empty());
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(device_.beeps, 2);
}

TEST_F(PickPanelsTest, LoadModeMovesTheHighlightedWordToTheLineUnderThePointer) {
  WriteNumbered(".PLK", 25);
  Add("W103 and more");
  session::GetOutcome out;
  // Line 3 highlighted, load mode, pointer down to line 2, Enter; Ok closes viewer and chooser.
  EXPECT_EQ(SearchWith({"K", "K", "Down", "Down", "Enter", "Down", "Enter", "O", "S"}, &out),
            std::vector<std::string>{"W103"});
  EXPECT_TRUE(out.found);
  EXPECT_EQ(s().list->count, 1);
  // Up from line 1 of a full page wraps to line 10; Esc leaves load mode without a change.
  EXPECT_EQ(SearchWith({"K", "K", "Up", "Enter", "Up", "Enter", "Enter", "Esc", "O", "S"}),
            std::vector<std::string>{"W110"});
}

TEST_F(PickPanelsTest, PagingKeysAndClicksMoveWordsIntoTheKeywordLines) {
  WriteNumbered(".PLB", 25);
  // End shows words 21 to 25: W121 into line 1, clicked again it empties the line. PgUp shows
  // 11 to 20; Up wraps to W120, into line 2. Home, then PgUp at the top beeps.
  EXPECT_EQ(SearchWith({"K", "B", "End", KeywordLine(1), KeywordLine(1), "PgUp", "Up",
                        KeywordLine(2), "Home", "PgUp", "O", "S"}),
            std::vector<std::string>{"W120"});
  EXPECT_EQ(device_.beeps, 1);  // the PgUp (the caller beeps at a search that found nothing)
  // A click on a word line highlights it: line 4 of the first page. The third PgDn beeps.
  device_.beeps = 0;
  EXPECT_EQ(SearchWith({"K", "B", test_support::ClickToken(300, 90 + 14 * 4 + 3), KeywordLine(8),
                        "PgDn", "PgDn", "PgDn", "O", "S"}),
            std::vector<std::string>{"W104"});
  EXPECT_EQ(device_.beeps, 1);
}

TEST_F(PickPanelsTest, FindPutsTheFirstWordWithTheTextOrTheOneBeforeAtTheTop) {
  WritePickList(".PLG", {"APPLE", "BANANA", "CHERRY"});
  EXPECT_EQ(SearchWith({"K", "G", "F", "'ba", "Enter", KeywordLine(1), "O", "S"}),
            std::vector<std::string>{"BANANA"});
  EXPECT_EQ(SearchWith({"K", "G", "F", "'be", "Enter", KeywordLine(1), "O", "S"}),
            std::vector<std::string>{"BANANA"});
  // Esc leaves the top where it was.
  EXPECT_EQ(SearchWith({"K", "G", "F", "'ch", "Esc", KeywordLine(1), "O", "S"}),
            std::vector<std::string>{"APPLE"});
}

TEST_F(PickPanelsTest, AnEmptyOrDamagedFileIsShownWithoutACrash) {
  WritePickList(".PLT", {});
  // Nothing to move: the click and load mode's Enter beep.
  EXPECT_TRUE(SearchWith({"K", "T", KeywordLine(1), "Enter", "Enter", "End", "O", "Esc"}).empty());
  EXPECT_EQ(device_.beeps, 3);
  // A partial record at the end and a length byte past 16.
  std::string bytes(17 + 9, 'Z');
  bytes[0] = static_cast<char>(250);
  std::ofstream(HostFile(".PLK"), std::ios::binary) << bytes;
  EXPECT_EQ(SearchWith({"K", "K", "Enter", "Enter", "O", "S"}),
            std::vector<std::string>{std::string(16, 'Z')});
}

TEST_F(PickPanelsTest, TheHelpPagesWrapAndClose) {
  WritePickList(".PLK", {"ONE", "TWO"});
  EXPECT_EQ(SearchWith(
                {"K", "K", "H", "Left", "Right", "Right", "Esc", "Down", KeywordLine(5), "O", "S"}),
            std::vector<std::string>{"TWO"});
}

#if QUILLDEX_FAULT_LAYER
TEST_F(PickPanelsTest, OpeningOrClosingFailuresEndTheSearchPanelAsCancelled) {
  WritePickList(".PLK", {"ONE"});
  auto faults = std::make_shared<dos::FaultDrive>(ts_.machine->DriveOn('D'));
  ts_.machine->Mount('D', faults);
  // The chooser tests the file twice (drawing, choosing); the viewer's open is the third.
  faults->FailNth(dos::IoOp::Open, 3, dos::kAccessDenied, ".PLK");
  session::GetOutcome out;
  EXPECT_TRUE(SearchWith({"K", "K"}, &out).empty());
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kOpen});
  faults->Clear();
  ts_.shell->operations.clear();
  faults->FailNth(dos::IoOp::Close, 1, dos::kInvalidHandle, ".PLK");
  EXPECT_TRUE(SearchWith({"K", "K", "O"}, &out).empty());
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kClose});
  // A page that cannot be read is reported and shown as nothing; the viewer goes on.
  faults->Clear();
  ts_.shell->operations.clear();
  device_.beeps = 0;
  faults->FailNth(dos::IoOp::Read, 1, dos::kDiskRead, ".PLK");
  EXPECT_TRUE(SearchWith({"K", "K", KeywordLine(1), "O", "Esc"}, &out).empty());
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(ts_.shell->operations, std::vector<int>{retrieval::pick_op::kRead});
  EXPECT_EQ(device_.beeps, 1);
}
#endif

}  // namespace
