// The pick-list boxes run in-process with queued keys and clicks: the LIST screen's compile box,
// and the Search panel's chooser and viewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "retrieval/pick_compile_panel.h"
#include "retrieval/pick_list.h"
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

}  // namespace
