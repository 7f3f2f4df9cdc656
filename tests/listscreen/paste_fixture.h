// A session on the headless device over a Database "D:\TEST" in a temporary drive, as the LIST
// screen's paste commands see it: records added straight into the files and the ItemList, the
// PasteBuffer filled from a record as "Copy up" fills it, and a device that can make a key
// arrive at a chosen long-operation check.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "session/carried_state.h"
#include "session/item_list.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/database.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "tests/support/temp_files.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace pastetest {

// Counts beeps and long-operation checks; at check number key_at_check a key arrives.
class TestDevice : public video::HeadlessDevice {
 public:
  TestDevice() : HeadlessDevice(nullptr) {}
  void Beep(int freq_hz, int duration_ms) override {
    ++beeps;
    HeadlessDevice::Beep(freq_hz, duration_ms);
  }
  void LongOperationCheck() override {
    if (++checks == key_at_check) {
      QueueKey(input::KeyFromChar('x'));
      WaitForEvent();  // the key is now waiting
    }
    HeadlessDevice::LongOperationCheck();
  }
  int beeps = 0;
  int checks = 0;
  int key_at_check = -1;
};

struct Fields {
  std::string topic{}, key{};
  int day = 0, month = 0, year = 0;
  std::string note1{}, supp1{}, program{}, parameters{};
};

class PasteTest : public testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<test_support::TempSession>(
        "quilldex_paste",
        std::map<std::string, std::string>{{"QUILLDEX_CLOCK", "1995-12-21T14:30:25"}});
    ASSERT_TRUE(temp_->opened);
    s_ = temp_->session.get();
    reporter_ = temp_->shell;
    test_support::MakeTestToolkit(*s_, device_);
    s_->tk().list_screen_shown = true;
  }

  void TearDown() override { temp_.reset(); }

  // Stores a record and appends it to the ItemList (as current); gives its slot.
  int Add(const Fields& f) {
    store::Record r = store::BlankRecord();
    r.data.topic.Set(f.topic);
    r.index.key.Set(f.key);
    r.index.day = static_cast<uint8_t>(f.day);
    r.index.month = static_cast<uint8_t>(f.month);
    r.index.year = static_cast<int16_t>(f.year);
    r.data.note_line1.Set(f.note1);
    r.data.supp1.Set(f.supp1);
    r.data.program.Set(f.program);
    r.data.parameters.Set(f.parameters);
    const std::optional<int> slot = store::AddRecord(s_->db, r, *s_->list);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(-1);
  }

  store::Record Read(int slot) {
    store::Record r;
    EXPECT_TRUE(store::ReadRecord(s_->db, slot, r));
    return r;
  }

  // The PasteBuffer as "Copy up" fills it from the record of slot: day, month, year and Key of
  // the IndexEntry, the texts of the DataRecord, every mark set. The rest of the buffer (status,
  // links, joins) keeps whatever it held, here a clutter that must never be pasted.
  void CopyUp(int slot) {
    session::ItemList& l = *s_->list;
    l.paste_index.status = 'X';
    l.paste_data.status = 'X';
    l.paste_index.add_order = 999;
    l.paste_data.next = 7;
    l.paste_data.prev = 7;
    l.paste_data.joins.fill(3);
    const store::Record r = Read(slot);
    l.paste_index.day = r.index.day;
    l.paste_index.month = r.index.month;
    l.paste_index.year = r.index.year;
    l.paste_index.key = r.index.key;
    l.paste_data.topic = r.data.topic;
    l.paste_data.supp1 = r.data.supp1;
    l.paste_data.supp2 = r.data.supp2;
    l.paste_data.supp3 = r.data.supp3;
    l.paste_data.note_line1 = r.data.note_line1;
    l.paste_data.note_line2 = r.data.note_line2;
    l.paste_data.note_line3 = r.data.note_line3;
    l.paste_data.note_line4 = r.data.note_line4;
    l.paste_data.program = r.data.program;
    l.paste_data.parameters = r.data.parameters;
    s_->carried.paste_marks.fill(1);
    l.paste_source = static_cast<int16_t>(slot);
  }

  // Joins two records directly in the files (both sides, next free places).
  void JoinDirectly(int a, int b) {
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      store::DataRecord d;
      ASSERT_TRUE(store::ReadDataRecord(s_->db, x, d));
      for (int16_t& place : d.joins) {
        if (place == store::kNone) {
          place = static_cast<int16_t>(y);
          break;
        }
      }
      ASSERT_TRUE(store::WriteDataRecord(s_->db, x, d));
    }
  }

  // Only the listed marks set.
  void MarksOnly(const std::vector<int>& marks) {
    s_->carried.paste_marks.fill(0);
    for (int m : marks) s_->carried.paste_marks[static_cast<std::size_t>(m)] = 1;
  }

  void Mark(const std::vector<int>& positions) {
    for (int p : positions) s_->marks->Toggle(p);
    s_->marks->RecountLastMarked(s_->list->count);
  }

  void Keys(const std::vector<std::string>& tokens) { test_support::QueueKeys(device_, tokens); }

  // The Database's structures are true and nothing was reported.
  void ExpectSound() {
    const store::DatabaseCheck check = store::CheckOpenDatabase(s_->db);
    ASSERT_TRUE(check.readable) << check.error;
    for (const auto& problem : check.report.problems) {
      ADD_FAILURE() << "rule " << problem.rule << ": " << problem.text;
    }
    EXPECT_TRUE(reporter_->operations.empty());
    EXPECT_EQ(reporter_->corruptions, 0);
  }

  TestDevice device_;  // outlives the session that draws on it
  std::unique_ptr<test_support::TempSession> temp_;
  session::Session* s_ = nullptr;
  test_support::RecordingShell* reporter_ = nullptr;
};

}  // namespace pastetest
