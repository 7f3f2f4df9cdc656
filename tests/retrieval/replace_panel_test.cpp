// The Search and replace dialog run in-process with queued keys.
#include "retrieval/replace_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/headless.h"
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
  void WaitForEvent() override {
    if (!late.empty() && release()) {
      test_support::QueueKeys(*this, late);
      late.clear();
    }
    HeadlessDevice::WaitForEvent();
  }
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

TEST_F(ReplacePanelTest, EmptyReplaceTextReadsNothing) {
  test_support::QueueKeys(device_, {"E", "Esc", "O", "Enter", "C"});
  const retrieval::ReplaceOutcome out = retrieval::RunReplace(s());
  EXPECT_FALSE(out.ran);
  EXPECT_EQ(Key(), "a Cat and a cat");
}

}  // namespace
