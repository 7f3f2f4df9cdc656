// A LIST screen over the MAIN screen's test session (a Database "D:\TEST" on a temporary
// drive, the headless device counting beeps): lists of numbered records, scripted visits
// (keys and clicks in, ItemList and marks out).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "listscreen/list_screen.h"
#include "tests/mainscreen/main_fixture.h"
#include "tests/support/numbered.h"

namespace listtest {

class ListTest : public maintest::MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    screen_ = std::make_unique<listscreen::ListScreen>(*session_);
  }
  void TearDown() override {
    screen_.reset();
    MainTest::TearDown();
  }

  // n records "key 0" .. "key n-1" in slots 0..n-1, listed in slot order, current at position.
  void Fill(int n, int current) {
    for (int i = 0; i < n; ++i)
      Add(maintest::Texts{.topic = "t", .key = test_support::Numbered("key ", i)});
    items_->current = current;
  }

  // One visit: the keys queued, the screen shown until they leave it; the beeps it made.
  int Visit(const std::vector<std::string>& keys) {
    Keys(keys);
    const int before = device_->beeps;
    screen_->Show();
    return device_->beeps - before;
  }

  std::vector<int> Marked() const {
    std::vector<int> marked;
    for (int p = 1; p <= session::kItemListCapacity; ++p) {
      if (session_->marks->Marked(p)) marked.push_back(p);
    }
    return marked;
  }
  std::vector<int> Slots() const {
    std::vector<int> slots;
    for (int p = 1; p <= items_->count; ++p) slots.push_back(items_->Entry(p));
    return slots;
  }

  std::unique_ptr<listscreen::ListScreen> screen_;
};

// Positions from..to.
inline std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int p = from; p <= to; ++p) r.push_back(p);
  return r;
}

}  // namespace listtest
