// A small Database for the listing tests: "D:\TEST" with the clock fixed at 21-12-1995 14:30,
// four slots (a full record, a deleted one, a blank one, one with a 48-character Key and only
// a year), a headless device that can find a key at the n-th check of a long operation, and
// the listing's bytes read back from the drive.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/database.h"
#include "tests/support/session_fixture.h"

namespace listing_test {

class ListingDevice : public video::HeadlessDevice {
 public:
  ListingDevice() : HeadlessDevice(nullptr) {}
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
  // The screen given up for an outside program.
  void LeaveGraphics() override {
    ++leaves;
    HeadlessDevice::LeaveGraphics();
  }
  int beeps = 0;
  int leaves = 0;
  int checks = 0;
  int interrupt_at = 0;
};

inline const std::string kLongKey = "0123456789012345678901234567890123456789ABCDEFGH";

// text with blanks appended up to length.
inline std::string Pad(std::string text, std::size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
  return text;
}

// The lines as file bytes: each after the margin, each ended by CR LF.
inline std::string Lines(const std::vector<std::string>& lines, int margin) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes.append(static_cast<std::size_t>(margin), ' ');
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

class ListingTest : public testing::Test {
 protected:
  explicit ListingTest(const std::map<std::string, std::string>& host = {}) : host_(host) {}

  void SetUp() override {
    host_["QUILLDEX_CLOCK"] = "1995-12-21T14:30:00";
    temp_ = std::make_unique<test_support::TempSession>("quilldex_listing", host_);
    ASSERT_TRUE(temp_->opened);
    test_support::MakeTestToolkit(s(), device_);
    s().tk().graphics_open = true;
  }
  void TearDown() override { temp_.reset(); }

  session::Session& s() { return *temp_->session; }
  test_support::RecordingShell& shell() { return *temp_->shell; }
  std::filesystem::path HostFile(const std::string& name) { return temp_->root / "d" / name; }
  std::string ReadHostFile(const std::string& name) {
    std::ifstream in(HostFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  int Add(store::Record r) {
    const std::optional<int> slot = store::AddRecord(s().db, r, *s().list);
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(-1);
  }

  // Slots 0 to 3 as the header of this file tells.
  void AddFixture() {
    store::Record full = store::BlankRecord();
    full.index.day = 5;
    full.index.month = 3;
    full.index.year = 1995;
    full.index.key.Set("Alpha key");
    full.data.topic.Set("Letters");
    full.data.note_line1.Set("First note");
    full.data.note_line3.Set("Third note");
    full.data.joins[0] = 2;
    full.data.supp1.Set("S one");
    full.data.supp2.Set("S two");
    full.data.supp3.Set("S three");
    full.data.program.Set("C:\\UTIL\\EDITOR.EXE");
    full.data.parameters.Set("-r");
    Add(full);
    store::Record gone = store::BlankRecord();
    gone.index.key.Set("Gone");
    Add(gone);
    Add(store::BlankRecord());
    store::Record year_only = store::BlankRecord();
    year_only.index.year = 5;
    year_only.index.key.Set(kLongKey);
    year_only.data.topic.Set("Topic 3");
    year_only.data.program.Set("C:\\TOOLS\\LONGNAME.TEXT");
    Add(year_only);
    ASSERT_TRUE(store::DeleteRecordAt(s().db, 1));
  }

  std::map<std::string, std::string> host_;
  std::unique_ptr<test_support::TempSession> temp_;
  ListingDevice device_;
};

}  // namespace listing_test
