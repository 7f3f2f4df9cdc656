// A MAIN screen on the headless device over a Database "D:\TEST" in a temporary drive: a
// session (toolkit, settings, ItemList, list modes), a MainScreen over it, shell services that
// record what the store reports and stand in for the hand-off, and helpers that add and join
// records directly.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mainscreen/mainscreen.h"
#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "session/item_list.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/database.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"
#include "tests/support/temp_files.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/settings.h"
#include "ui/toolkit.h"

namespace maintest {

using CountingDevice = test_support::BeepCountingDevice;

using Reporter = test_support::RecordingShell;

using test_support::QueueKeys;

// A plain copy of a record's editable contents, with text as std::string and anything not named
// left empty or 0. Joins are not in it; JoinsOf reads those.
struct Texts {
  std::string topic{}, key{};
  int day = 0, month = 0, year = 0;
  std::string note1{}, note2{}, note3{}, note4{}, supp1{}, supp2{}, supp3{}, program{},
      parameters{};
};

// The initialiser is positional, so its order has to follow the members of Texts; two swapped
// strings would still compile.
inline Texts TextsOf(const store::Record& r) {
  return Texts{r.data.topic.Get(),
               r.index.key.Get(),
               r.index.day,
               r.index.month,
               r.index.year,
               r.data.note_line1.Get(),
               r.data.note_line2.Get(),
               r.data.note_line3.Get(),
               r.data.note_line4.Get(),
               r.data.supp1.Get(),
               r.data.supp2.Get(),
               r.data.supp3.Get(),
               r.data.program.Get(),
               r.data.parameters.Get()};
}

// Compares field by field with EXPECT, so one run names each field that differs.
inline void ExpectTexts(const Texts& got, const Texts& want) {
  EXPECT_EQ(got.topic, want.topic);
  EXPECT_EQ(got.key, want.key);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.month, want.month);
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.note1, want.note1);
  EXPECT_EQ(got.note2, want.note2);
  EXPECT_EQ(got.note3, want.note3);
  EXPECT_EQ(got.note4, want.note4);
  EXPECT_EQ(got.supp1, want.supp1);
  EXPECT_EQ(got.supp2, want.supp2);
  EXPECT_EQ(got.supp3, want.supp3);
  EXPECT_EQ(got.program, want.program);
  EXPECT_EQ(got.parameters, want.parameters);
}

// temp_ owns the session, and the raw pointers below borrow from it. SetUp opens the database and
// builds a screen over it; a test then adds records, picks one with MakeCurrent and draws.
class MainTest : public testing::Test {
 protected:
  void SetUp() override { Start(); }

  void Start() {
    // The fixed clock gives the 21, 12 and 1995 that the redate test expects.
    temp_ = std::make_unique<test_support::TempSession>(
        "quilldex_main",
        std::map<std::string, std::string>{{"QUILLDEX_PATH", "D:\\BIN;D:\\TOOLS"},
                                           {"QUILLDEX_CLOCK", "1995-12-21T14:30:25"}});
    // ASSERT leaves only Start, but a fatal failure during SetUp also keeps the test body from
    // running, so the pointers set below are not used while null.
    ASSERT_TRUE(temp_->opened);
    root_ = temp_->root;
    std::filesystem::create_directories(root_ / "d" / "BIN");
    std::filesystem::create_directories(root_ / "d" / "TOOLS");
    machine_ = temp_->machine.get();
    session_ = temp_->session.get();
    reporter_ = temp_->shell;
    reporter_->captions = 0;  // the open draws it
    db_ = &session_->db;
    modes_ = &session_->modes;
    device_ = std::make_unique<CountingDevice>();
    RemakeContext();
  }

  // A new toolkit, ItemList and MainScreen for settings changed after the start.
  void RemakeContext() {
    // Overwrites the session's settings, so a test changes settings_ and then calls this.
    session_->settings = settings_;
    // The old screen goes before the toolkit and list of the session it was built on are replaced.
    ctx_.reset();
    test_support::MakeTestToolkit(*session_, *device_);
    tk_ = session_->toolkit.get();
    // The new list starts without the records added so far, so tests call this before Add. items_
    // must be fetched again, as the old list is destroyed here.
    session_->list = std::make_unique<session::ItemList>();
    items_ = session_->list.get();
    ctx_ = std::make_unique<mainscreen::MainScreen>(*session_);
  }

  void TearDown() override {
    // The screen refers to the session, so it goes before temp_, which owns that session.
    ctx_.reset();
    temp_.reset();
  }

  // Adds a record as the editor would store it (appended to the ItemList as current).
  int Add(const Texts& t) {
    // Builds the record in the database's own current record, replacing what was there.
    store::Record& r = db_->current;
    r = store::BlankRecord();
    r.data.topic.Set(t.topic);
    r.index.key.Set(t.key);
    r.index.day = static_cast<uint8_t>(t.day);
    r.index.month = static_cast<uint8_t>(t.month);
    r.index.year = static_cast<int16_t>(t.year);
    r.data.note_line1.Set(t.note1);
    r.data.note_line2.Set(t.note2);
    r.data.note_line3.Set(t.note3);
    r.data.note_line4.Set(t.note4);
    r.data.supp1.Set(t.supp1);
    r.data.supp2.Set(t.supp2);
    r.data.supp3.Set(t.supp3);
    r.data.program.Set(t.program);
    r.data.parameters.Set(t.parameters);
    const std::optional<int> slot = store::AddRecord(*db_, db_->current, *items_);
    EXPECT_TRUE(slot.has_value());
    // A failed add is reported above, and the test goes on with slot -1.
    return slot.value_or(-1);
  }
  int Add(const std::string& topic) { return Add(Texts{.topic = topic, .key = "key " + topic}); }

  store::Record Read(int slot) {
    store::Record record;
    EXPECT_TRUE(store::ReadRecord(*db_, slot, record));
    return record;
  }

  std::vector<int16_t> JoinsOf(int slot) {
    std::vector<int16_t> joins;
    for (int16_t j : Read(slot).data.joins) {
      // Empty places are skipped, so the result shows the order of the joins but not gaps between
      // them.
      if (j != store::kNone) joins.push_back(j);
    }
    return joins;
  }

  // Joins two records directly in the files (both sides, next free places).
  void JoinDirectly(int a, int b) {
    // Two passes: b goes into a's record, then a into b's. Joining a to c and then to b leaves a
    // with {c, b}, so b is row 2.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      store::DataRecord d;
      ASSERT_TRUE(store::ReadDataRecord(*db_, x, d));
      for (int16_t& place : d.joins) {
        // Takes the first free place. With none free, the record is written back unchanged.
        if (place == store::kNone) {
          place = static_cast<int16_t>(y);
          break;
        }
      }
      ASSERT_TRUE(store::WriteDataRecord(*db_, x, d));
    }
  }

  void MakeCurrent(int slot) {
    // Entries count from 1. A slot not on the list leaves current as it was, and the screen
    // changes only at the next draw.
    for (int k = 1; k <= items_->count; ++k) {
      if (items_->Entry(k) == slot) items_->current = k;
    }
  }

  // The full MAIN screen with the current item shown.
  void DrawScreen() {
    // The frame is drawn first, so that the record lands on top of it.
    ui::DrawMainScreen(*tk_, ui::Redraw::kFull);
    session::MarkRecordAreaDrawnOver(*session_, session::activity::kNone);
    ASSERT_TRUE(mainscreen::ShowRecord(*ctx_));
  }

  // Queue the keys before the call that reads them; a second call adds to the first.
  void Keys(const std::vector<std::string>& tokens) { QueueKeys(*device_, tokens); }

  uint8_t Pixel(int x, int y) const { return device_->screen().Pixel(x, y); }
  // Both corners are inclusive, so an 8-pixel character at x 55 spans 55 to 62.
  bool AnyPixel(int x1, int y1, int x2, int y2, uint8_t colour) const {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Pixel(x, y) == colour) return true;
      }
    }
    return false;
  }
  // The rightmost x of the band holding the colour, or -1.
  int RightmostPixel(int x1, int y1, int x2, int y2, uint8_t colour) const {
    // Scans columns from the right, so the first hit is the answer. The -1 for no hit would pass
    // an upper bound alone, hence the paired lower bounds in the label tests.
    for (int x = x2; x >= x1; --x) {
      for (int y = y1; y <= y2; ++y) {
        if (Pixel(x, y) == colour) return x;
      }
    }
    return -1;
  }

  void ExpectSound() {
    // Checks the stored files themselves, then that the store reported no failed operation or
    // corruption to the shell.
    const store::DatabaseCheck check = store::CheckOpenDatabase(*db_);
    ASSERT_TRUE(check.readable) << check.error;
    for (const auto& problem : check.report.problems) {
      ADD_FAILURE() << "rule " << problem.rule << ": " << problem.text;
    }
    EXPECT_TRUE(reporter_->operations.empty());
    EXPECT_EQ(reporter_->corruptions, 0);
  }

  void WriteHostFile(const std::string& relative, const std::string& bytes = "x") {
    // The host directory "d" is drive D:, so "BIN/EDIT.EXE" appears as D:\BIN\EDIT.EXE.
    test_support::WriteFile(root_ / "d" / relative, bytes);
  }

  std::filesystem::path root_;
  config::Settings settings_;               // what RemakeContext gives the session
  std::unique_ptr<CountingDevice> device_;  // outlives the session that draws on it
  std::unique_ptr<test_support::TempSession> temp_;
  dos::Machine* machine_ = nullptr;
  session::Session* session_ = nullptr;
  Reporter* reporter_ = nullptr;   // the session's shell services
  store::Database* db_ = nullptr;  // the session's
  ui::Toolkit* tk_ = nullptr;      // the session's
  session::ItemList* items_ = nullptr;
  session::ListModes* modes_ = nullptr;
  // A test may move this into the session, as the Get by date test does; the reset in TearDown
  // then has nothing to do.
  std::unique_ptr<mainscreen::MainScreen> ctx_;
};

}  // namespace maintest
