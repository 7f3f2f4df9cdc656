// The LIST screen's commands on marked items over a Database "D:\TEST" in a temporary drive:
// a session with a headless device that counts beeps and can find a key at the n-th check of
// a long operation, shell services that record what the store reports and count caption
// redraws, and helpers that add records and mark items.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "session/item_list.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/database.h"
#include "tests/support/numbered.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "tests/support/temp_files.h"
#include "ui/buttons.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace listtest {

class OpsDevice : public video::HeadlessDevice {
 public:
  OpsDevice() : HeadlessDevice(nullptr) {}
  void Beep(int freq_hz, int duration_ms) override {
    ++beeps;
    HeadlessDevice::Beep(freq_hz, duration_ms);
  }
  // A key arrives in the buffer at the interrupt_at-th check (0: never).
  void LongOperationCheck() override {
    ++checks;
    if (checks == interrupt_at) PushKey(input::KeyFromChar(' '));
    HeadlessDevice::LongOperationCheck();
  }
  int beeps = 0;
  int checks = 0;
  int interrupt_at = 0;
};

class OpsTest : public testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<test_support::TempSession>("quilldex_listops");
    ASSERT_TRUE(temp_->opened);
    session_ = temp_->session.get();
    reporter_ = temp_->shell;
    reporter_->captions = 0;  // the open draws it
    db_ = &session_->db;
    device_ = std::make_unique<OpsDevice>();
    MakeToolkit();
    items_ = session_->list.get();
    marks_ = session_->marks.get();
    session_->modes.select_mode = true;
  }

  // A toolkit for the session's settings as they are now.
  void MakeToolkit() { test_support::MakeTestToolkit(*session_, *device_); }

  void TearDown() override { temp_.reset(); }

  // Adds a dated record (appended to the ItemList); gives its slot.
  int Add(const std::string& key, int day = 1, int month = 1, int year = 1990) {
    store::Record& r = db_->current;
    r = store::BlankRecord();
    r.index.key.Set(key);
    r.index.day = static_cast<uint8_t>(day);
    r.index.month = static_cast<uint8_t>(month);
    r.index.year = static_cast<int16_t>(year);
    const std::optional<int> slot = store::AddRecord(*db_, db_->current, *items_);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(-1);
  }
  void AddRecords(int n) {
    for (int i = 0; i < n; ++i) Add(test_support::Numbered("key ", i), 1 + i % 28, 1 + i % 12);
  }

  void Mark(const std::vector<int>& positions) {
    for (int p : positions) marks_->Toggle(p);
    marks_->RecountLastMarked(items_->count);
  }

  store::Record Read(int slot) {
    store::Record record;
    EXPECT_TRUE(store::ReadRecord(*db_, slot, record));
    return record;
  }
  bool Live(int slot) { return Read(slot).index.status == store::kStatusLive; }

  std::vector<int16_t> Entries() const {
    return {items_->entries.begin(), items_->entries.begin() + items_->count};
  }

  void Keys(const std::vector<std::string>& tokens) { test_support::QueueKeys(*device_, tokens); }

  void ExpectSound() {
    const store::DatabaseCheck check = store::CheckOpenDatabase(*db_);
    ASSERT_TRUE(check.readable) << check.error;
    for (const auto& problem : check.report.problems) {
      ADD_FAILURE() << "rule " << problem.rule << ": " << problem.text;
    }
    EXPECT_TRUE(reporter_->operations.empty());
    EXPECT_EQ(reporter_->corruptions, 0);
  }

  std::unique_ptr<OpsDevice> device_;  // outlives the session that draws on it
  std::unique_ptr<test_support::TempSession> temp_;
  session::Session* session_ = nullptr;
  test_support::RecordingShell* reporter_ = nullptr;
  store::Database* db_ = nullptr;
  session::ItemList* items_ = nullptr;
  session::SelectionMarks* marks_ = nullptr;
};

}  // namespace listtest
