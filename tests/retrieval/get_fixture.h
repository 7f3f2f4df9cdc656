// The Get retrievals and panel over a small Database: forty slots holding undated records,
// records with no year, today's date (the clock is fixed at 15 March 1996), Keys and Topics
// with punctuation and blanks, and two deleted slots. A headless device counts beeps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/database.h"
#include "tests/support/numbered.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace gettest {

struct Fixed {
  const char* key;
  const char* topic;
  int day, month, year;
};

// Slot k holds kRecords[k]; slots 18 and 19 are deleted, 21 to 39 are fillers.
inline const std::vector<Fixed> kRecords = {
    {"Alpha", "Garden", 15, 3, 1996},         // 0  today
    {"alpha two", "garden shed", 15, 3, 0},   // 1  today's day, no year
    {"ALPHA", "Gardening", 15, 3, 1995},      // 2
    {"Ab d", "AB", 0, 0, 1996},               // 3  undated, this year
    {"abc", "abc", 0, 0, 0},                  // 4  undated, no year
    {"a", "a", 0, 0, 1995},                   // 5  undated, another year
    {" ab", " ab", 29, 2, 1996},              // 6
    {"ab", "ab ", 29, 2, 1992},               // 7
    {"O'Brien, J.", "Notes", 29, 2, 0},       // 8
    {"x.y-z", "x.y", 1, 2, 1996},             // 9
    {"feb-28", "February", 28, 2, 1996},      // 10
    {"jan-30", "January", 30, 1, 1996},       // 11
    {"apr-30", "April", 30, 4, 1996},         // 12 on the chain 00/05 would fall on
    {"may-31", "May", 31, 5, 1996},           // 13
    {"dec-31", "December", 31, 12, 1995},     // 14
    {"jan-01-95", "New Year", 1, 1, 1995},    // 15
    {"dec-31-94", "Old Year", 31, 12, 1994},  // 16
    {"mar-02", "Spring", 2, 3, 1996},         // 17 on the chain 31/02 would fall on
    {"del-1", "gone", 15, 3, 1996},           // 18 deleted
    {"del-2", "gone", 0, 0, 0},               // 19 deleted
    {"year-zero-jul", "Summer", 4, 7, 0},     // 20
};
inline constexpr int kSlots = 40;

using HeadlessBeeps = test_support::BeepCountingDevice;

class GetTest : public testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<test_support::TempSession>(
        "quilldex_get",
        std::map<std::string, std::string>{{"QUILLDEX_CLOCK", "1996-03-15T10:00:00"},
                                           {"QUILLDEX_VIDEO", "headless"}});
    ASSERT_TRUE(temp_->opened);
    s_ = temp_->session.get();
    db_ = &s_->db;
    list_ = s_->list.get();
    s_->today = temp_->machine->Now();
    device_ = std::make_unique<HeadlessBeeps>();
    test_support::MakeTestToolkit(*s_, *device_);
    for (int slot = 0; slot < kSlots; ++slot) {
      const Fixed filler = {"", "Filler", 10, 8, 1990 + slot % 4};
      const Fixed& f = slot < static_cast<int>(kRecords.size()) ? kRecords[slot] : filler;
      store::Record& r = db_->current;
      r = store::BlankRecord();
      r.index.key.Set(slot < static_cast<int>(kRecords.size())
                          ? std::string(f.key)
                          : test_support::Numbered("filler ", slot));
      r.data.topic.Set(f.topic);
      r.index.day = static_cast<uint8_t>(f.day);
      r.index.month = static_cast<uint8_t>(f.month);
      r.index.year = static_cast<int16_t>(f.year);
      ASSERT_EQ(store::AddRecord(*db_, db_->current, *list_), slot);
    }
    ASSERT_TRUE(store::DeleteRecordAt(*db_, 18));
    ASSERT_TRUE(store::DeleteRecordAt(*db_, 19));
    PreviousList();
  }
  void TearDown() override { temp_.reset(); }

  // A previous list of two items at position 2, which a Get that finds nothing brings back.
  void PreviousList() {
    list_->Clear();
    list_->Append(30);
    list_->Append(31);
    list_->current = 2;
  }
  std::vector<int> Slots() const {
    return {list_->entries.begin(), list_->entries.begin() + list_->count};
  }
  bool PreviousListIsBack() const {
    return list_->count == 2 && list_->current == 2 && list_->Entry(1) == 30 &&
           list_->Entry(2) == 31;
  }
  void Keys(const std::vector<std::string>& tokens) { test_support::QueueKeys(*device_, tokens); }

  std::unique_ptr<HeadlessBeeps> device_;  // outlives the session that draws on it
  std::unique_ptr<test_support::TempSession> temp_;
  session::Session* s_ = nullptr;
  store::Database* db_ = nullptr;
  session::ItemList* list_ = nullptr;
};

}  // namespace gettest
