// The Trans box: the target name typed or remembered, the check box, the copy, the question
// before the source records are deleted, a copy stopped by a key (no deletion), and each failure
// shown in its message box with nothing deleted.
#include "listscreen/transfer.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "session/joins.h"
#include "shell/hand_off.h"
#include "shell/state_file.h"
#include "store/copy_records.h"
#include "store/journal.h"
#include "tests/listscreen/ops_fixture.h"
#include "ui/colours.h"

namespace {

// Keeps what the screen showed at every wait for input.
class CapturingDevice : public listtest::OpsDevice {
 public:
  void WaitForEvent() override {
    shown.push_back(screen());
    OpsDevice::WaitForEvent();
  }
  std::vector<video::Framebuffer> shown;
};

constexpr int kLeft = 36, kFirstRow = 234, kSecondRow = 246;

class TransferTest : public listtest::OpsTest {
 protected:
  void SetUp() override {
    OpsTest::SetUp();
    auto device = std::make_unique<CapturingDevice>();
    capture_ = device.get();
    test_support::MakeTestToolkit(*session_, *device);
    device_ = std::move(device);
    // A and B joined, C joined to A but never marked; D undated.
    AddRecords(4);
    ASSERT_TRUE(session::JoinRecords(*db_, 0, 1) == session::JoinResult::kJoined);
    ASSERT_TRUE(session::JoinRecords(*db_, 0, 2) == session::JoinResult::kJoined);
    items_->current = 4;
    Mark({1, 2, 4});
  }

  // Whether some wait showed text at (x, y) in colour (its ink, pixel for pixel).
  bool Shown(int x, int y, std::string_view text, uint8_t colour) const {
    video::Framebuffer ink;
    ink.Text(x, y, text, 15);
    for (const video::Framebuffer& shot : capture_->shown) {
      bool all = true;
      for (int py = y; py < y + 8 && all; ++py) {
        for (int px = x; px < x + 8 * static_cast<int>(text.size()) && all; ++px) {
          all = (ink.Pixel(px, py) == 15) == (shot.Pixel(px, py) == colour);
        }
      }
      if (all) return true;
    }
    return false;
  }

  store::DatabaseImage Target(const std::string& name = "D:\\OUT") {
    const store::LoadedDatabase loaded = store::LoadDatabase(session_->dos, name);
    EXPECT_TRUE(loaded.readable) << loaded.error;
    for (const auto& problem : store::CheckImage(loaded.image).problems) {
      ADD_FAILURE() << "target rule " << problem.rule << ": " << problem.text;
    }
    return loaded.image;
  }

  CapturingDevice* capture_ = nullptr;
};

TEST_F(TransferTest, TypedNameIsCopiedToAndRemembered) {
  Keys({"E", "'d:\\out  ", "Enter", "T", "'x"});  // the blanks after it are no part of it

  const listscreen::TransferResult result = listscreen::TransferMarked(*session_, 3);

  EXPECT_TRUE(result.copied);
  EXPECT_FALSE(result.deleted);
  EXPECT_EQ(result.home_item, 3);
  EXPECT_EQ(session_->carried.transfer_destination, "d:\\out  ");
  const store::DatabaseImage out = Target();
  ASSERT_EQ(out.index.size(), 3u);
  EXPECT_EQ(out.data[0].joins[0], 1);  // A and B keep their join, A loses C
  EXPECT_EQ(out.data[0].joins[1], store::kNone);
  EXPECT_EQ(out.data[1].joins[0], 0);
  EXPECT_TRUE(Shown(kLeft, kFirstRow, "DONE - Deletion not requested",
                    session_->tk().colours.BasicBackGround));
  EXPECT_EQ(Entries(), (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(marks_->CountMarked(4), 3);
  EXPECT_EQ(device_->beeps, 0);
  ExpectSound();
}

// The name typed in one run goes out in the state file at offset 217 (a length byte and the
// characters) and is offered again by the box after the hand-off.
TEST_F(TransferTest, TheNameTypedIsOfferedAgainAfterAHandOff) {
  Keys({"E", "'D:\\SUB\\OUT", "Enter", "C"});
  std::filesystem::create_directories(temp_->root / "d" / "SUB");
  EXPECT_FALSE(listscreen::TransferMarked(*session_, 3).copied);

  std::array<uint8_t, shell::kStateFileBytes> state{};
  shell::EncodeStateRecord(shell::CaptureState(*session_), state);
  const std::string expected =
      "\x0a"
      "D:\\SUB\\OUT";
  EXPECT_EQ(std::string(state.begin() + shell::StateRecord::kTransferOffset,
                        state.begin() + shell::StateRecord::kTransferOffset + 11),
            expected);
  session_->carried.transfer_destination.clear();
  shell::RestoreState(*session_, shell::DecodeStateRecord(state));

  Keys({"T", "'x"});
  EXPECT_TRUE(listscreen::TransferMarked(*session_, 3).copied);
  EXPECT_EQ(Target("D:\\SUB\\OUT").index.size(), 3u);
}

struct QuestionCase {
  const char* name;
  std::vector<std::string> keys;  // from the check box on
  bool deletes;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
  *os << c.name;
}

class TransferQuestion : public TransferTest, public testing::WithParamInterface<QuestionCase> {};

TEST_P(TransferQuestion, DeletesTheSourceRecordsUnlessCancelled) {
  const QuestionCase& c = GetParam();
  session_->carried.transfer_destination = "D:\\OUT";
  Keys(c.keys);

  const listscreen::TransferResult result = listscreen::TransferMarked(*session_, 3);

  EXPECT_TRUE(result.copied);
  EXPECT_EQ(result.deleted, c.deletes);
  EXPECT_EQ(Target().index.size(), 3u);
  EXPECT_TRUE(Shown(kLeft, kFirstRow, "DONE -- If you do NOT want to",
                    session_->tk().colours.BasicBackGround));
  if (c.deletes) {
    // HomeItem (position 3, record C) stays; the others marked are gone.
    EXPECT_EQ(Entries(), (std::vector<int16_t>{2}));
    EXPECT_EQ(result.home_item, 1);
    EXPECT_EQ(marks_->CountMarked(4), 0);
    EXPECT_FALSE(Live(0) || Live(1) || Live(3));
    EXPECT_EQ(reporter_->captions, 1);
  } else {
    EXPECT_EQ(Entries(), (std::vector<int16_t>{0, 1, 2, 3}));
    EXPECT_EQ(marks_->CountMarked(4), 3);
    EXPECT_TRUE(Live(0) && Live(1) && Live(3));
  }
  ExpectSound();
}

const QuestionCase kQuestions[] = {
    {"AnyKeyDeletes", {"Enter", "T", "'x"}, true},
    {"ClickOnTheCheckLineAndAClickElsewhere", {"@120,293", "T", "@100,250"}, true},
    {"CKeeps", {"Enter", "T", "'C"}, false},
    {"EscKeeps", {"Enter", "T", "Esc"}, false},
    {"ClickOnCancelKeeps", {"Enter", "T", "@360,300"}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TransferQuestion, testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, StoppedCopyDeletesNothing) {
  session_->carried.transfer_destination = "D:\\OUT";
  device_->interrupt_at = 1;  // a key after the first record
  Keys({"Enter", "T", "'x"});

  const listscreen::TransferResult result = listscreen::TransferMarked(*session_, 3);

  EXPECT_TRUE(result.copied);
  EXPECT_FALSE(result.deleted);
  const store::DatabaseImage out = Target();
  ASSERT_EQ(out.index.size(), 1u);
  EXPECT_EQ(out.data[0].joins[0], store::kNone);  // B never arrived
  EXPECT_TRUE(Shown(kLeft, kFirstRow, "DONE - Deletion not requested",
                    session_->tk().colours.BasicBackGround));
  EXPECT_TRUE(Live(0) && Live(1) && Live(3));
  ExpectSound();
}

#if QUILLDEX_FAULT_LAYER
// A transfer of 250 records with the source records deleted, cut by the power in the target's
// second group or in the source's second deletion group: once the next program has opened
// both and rolled their journals back, every record is in the target or still in the source
// (whole groups in both), never in neither; the target commits before any deletion begins.
TEST_F(TransferTest, ACutTransferLosesNoRecord) {
  struct Case {
    const char* name;
    const char* journal;  // whose journal's third write (the second group's) the cut follows
    std::size_t in_target;
    int deleted;
  };
  const Case cases[] = {{"in the copy", "OUT.QDJ", 100, 0},
                        {"in the deletion", "TEST.QDJ", 250, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    {
      store::AtomicGroup group(*db_);
      for (int i = 0; i < 250; ++i) Add(test_support::Numbered("bulk ", i), 1 + i % 28, 1);
    }
    marks_->ClearAll(items_->count);
    std::vector<int> positions;
    for (int p = 5; p <= 254; ++p) positions.push_back(p);
    Mark(positions);
    ASSERT_TRUE(store::CloseDatabase(*db_));
    auto faults = std::make_shared<dos::FaultDrive>(temp_->machine->DriveOn('D'));
    temp_->machine->Mount('D', faults);
    ASSERT_TRUE(store::OpenDatabase(*db_, *temp_->shell));
    faults->CutAfterWrite(3, c.journal);
    session_->carried.transfer_destination = "D:\\OUT";
    Keys({"Enter", "T", "'x"});

    listscreen::TransferMarked(*session_, 1);

    ASSERT_TRUE(faults->cut());
    db_->index_file.Close();
    db_->data_file.Close();
    db_->claim_lock.Release();
    temp_->machine->Mount('D', faults->inner());
    for (const char* name : {"TEST", "OUT"}) {
      store::Database next;
      next.dos = temp_->machine.get();
      next.reporter = temp_->shell;
      store::SetDatabaseName(next, "D:\\", name);
      ASSERT_TRUE(store::OpenDatabase(next, *temp_->shell)) << name;
      ASSERT_TRUE(store::CloseDatabase(next)) << name;
    }
    const store::DatabaseImage out = Target();
    const store::LoadedDatabase source = store::LoadDatabase(session_->dos, "D:\\TEST");
    ASSERT_TRUE(source.readable);
    EXPECT_TRUE(store::CheckImage(source.image).sound());
    EXPECT_EQ(out.index.size(), c.in_target);
    int deleted = 0;
    for (int i = 0; i < 250; ++i) {
      const std::string key = test_support::Numbered("bulk ", i);
      const bool in_source =
          source.image.index[static_cast<std::size_t>(4 + i)].status == store::kStatusLive;
      bool in_target = false;
      for (const store::IndexEntry& e : out.index) in_target = in_target || e.key.Get() == key;
      EXPECT_TRUE(in_source || in_target) << key << " lost";
      deleted += in_source ? 0 : 1;
    }
    EXPECT_EQ(deleted, c.deleted);
  }
}
#endif

TEST_F(TransferTest, CancelLeavesEverythingAsItWas) {
  for (const char* key : {"C", "Esc", "@360,300"}) {
    Keys({"E", "'D:\\OUT", "Esc", "Enter", key});
    const listscreen::TransferResult result = listscreen::TransferMarked(*session_, 3);
    EXPECT_FALSE(result.copied) << key;
  }
  EXPECT_EQ(session_->carried.transfer_destination, "");  // Esc kept the name as it was
  EXPECT_FALSE(std::filesystem::exists(temp_->root / "d" / "OUT.QDL"));
}

struct FailureCase {
  const char* name;
  const char* target;
  std::function<void(const std::filesystem::path& d)> prepare;
  store::CopyFailure failure;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

void WriteBytes(const std::filesystem::path& path, std::size_t n, uint8_t value = 0xff) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::vector<char> bytes(n, static_cast<char>(value));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A LookupFile of a closed, empty Database, or one that says in use.
void WriteLookup(const std::filesystem::path& path, int16_t in_use) {
  store::LookupTable t = store::NewLookupTable();
  t.in_use = in_use;
  std::array<uint8_t, store::kLookupBytes> bytes{};
  store::EncodeLookupTable(t, bytes);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class TransferFailure : public TransferTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(TransferFailure, ShowsItsMessageAndDeletesNothing) {
  const FailureCase& c = GetParam();
  const std::filesystem::path d = temp_->root / "d";
  if (c.prepare) c.prepare(d);
  session_->carried.transfer_destination = c.target;
  Keys({"Enter", "T", "'x"});

  const listscreen::TransferResult result = listscreen::TransferMarked(*session_, 3);

  EXPECT_FALSE(result.copied);
  EXPECT_FALSE(result.deleted);
  EXPECT_TRUE(Shown(kLeft, kFirstRow, store::CopyFailureMessage(c.failure), ui::colour::kRed));
  EXPECT_TRUE(Shown(kLeft, kSecondRow, "Click/Hit any key to continue",
                    session_->tk().colours.BasicBackGround));
  EXPECT_EQ(device_->beeps, 1);
  EXPECT_EQ(Entries(), (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_TRUE(Live(0) && Live(1) && Live(3));
  ExpectSound();
}

const FailureCase kFailures[] = {
    {"SomeFilesMissing", "D:\\OUT", [](const auto& d) { WriteBytes(d / "OUT.QDD", 0); },
     store::CopyFailure::kSomeFilesMissing},
    {"LookupCorrupted", "D:\\OUT",
     [](const auto& d) {
       WriteBytes(d / "OUT.QDL", 2047);
       WriteBytes(d / "OUT.QDI", 0);
       WriteBytes(d / "OUT.QDD", 0);
     },
     store::CopyFailure::kLookupCorrupted},
    {"InUse", "D:\\TEST", nullptr, store::CopyFailure::kInUse},
    {"DataCorrupted", "D:\\OUT",
     [](const auto& d) {
       WriteLookup(d / "OUT.QDL", store::kNone);
       WriteBytes(d / "OUT.QDI", store::kIndexEntryBytes);
       WriteBytes(d / "OUT.QDD", 0);
     },
     store::CopyFailure::kDataCorrupted},
    {"TooLarge", "D:\\OUT",
     [](const auto& d) {
       WriteLookup(d / "OUT.QDL", store::kNone);
       WriteBytes(d / "OUT.QDI", 31999 * store::kIndexEntryBytes, 0);
       WriteBytes(d / "OUT.QDD", 31999 * store::kDataRecordBytes, 0);
     },
     store::CopyFailure::kTooLarge},
    {"FileProblem", "D:\\NOWHERE\\OUT", nullptr, store::CopyFailure::kFileProblem},
};

INSTANTIATE_TEST_SUITE_P(Cases, TransferFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
