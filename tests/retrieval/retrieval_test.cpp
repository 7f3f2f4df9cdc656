// The retrieval routines on a small Database in a temporary drive D:.
#include "retrieval/retrieval.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/chains.h"
#include "tests/support/fault_layer.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// Keeps the operation numbers in the order they were reported, with -1 for corruption, so a test
// can compare the whole vector; an empty one means nothing was reported.
struct Reports : store::FailureReporter {
  std::vector<int> operations;
  void FileError(int operation, dos::Error) override { operations.push_back(operation); }
  void Corruption() override { operations.push_back(-1); }
};
struct CancelDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

// Fields left out stay zero, so Rec{"K"} is an undated record without a year.
struct Rec {
  const char* key;
  int day = 0, month = 0, year = 0;
};

class RetrievalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per process: a parameterised name ("Case/21") would nest, and its parent
    // would be left behind.
    root_ = test_support::MakeTempDir("quilldex_retrieval");
    // Only the directory for drive D: is made here; the database is opened in it below.
    fs::create_directories(root_ / "d");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root_ / "d").string();
    host.working_directory = (root_ / "d").string();
    machine_ = std::make_unique<dos::Machine>(host);
#if QUILLDEX_FAULT_LAYER
    // The hook counts a read of the IndexFile and returns kOk, which lets the read go ahead.
    // Without the fault layer index_reads_ stays 0, so a test that relies on it must ask for the
    // layer first.
    machine_->SetIoHook([this](dos::IoOp op, const std::string& path) {
      if (op == dos::IoOp::Read && path.ends_with(".QDI")) ++index_reads_;
      return dos::kOk;
    });
#endif
    // The Database holds plain pointers to the machine and the reporter. Both are declared before
    // db_, so they are destroyed after it; keep that order.
    db_.dos = machine_.get();
    db_.reporter = &reports_;
    store::SetDatabaseName(db_, "D:\\", "TEST");
    CancelDialog dialog;
    ASSERT_TRUE(store::OpenDatabase(db_, dialog));
    list_ = std::make_unique<session::ItemList>();
  }
  void TearDown() override {
    // Closed before the directory is removed, while the machine it works through still exists.
    store::CloseDatabase(db_);
    fs::remove_all(root_);
  }
  // Records added to the fresh Database take slots 0, 1, 2 and so on, which is what the expected
  // lists count on. The scratch list is handed to AddRecord so that list_ stays as the test set
  // it. A failed ASSERT leaves only this helper, not the test that called it.
  void Add(const std::vector<Rec>& records) {
    auto scratch = std::make_unique<session::ItemList>();
    for (const Rec& r : records) {
      db_.current = store::BlankRecord();
      db_.current.index.key.Set(r.key);
      db_.current.index.day = static_cast<uint8_t>(r.day);
      db_.current.index.month = static_cast<uint8_t>(r.month);
      db_.current.index.year = static_cast<int16_t>(r.year);
      ASSERT_TRUE(store::AddRecord(db_, db_.current, *scratch).has_value());
    }
  }
  // Entries are numbered from 1 to count, while the slots they hold start at 0.
  std::vector<int16_t> Items() const {
    std::vector<int16_t> slots;
    for (int k = 1; k <= list_->count; ++k) slots.push_back(list_->Entry(k));
    return slots;
  }
  // A previous list of two items at position 2.
  void PreviousList() {
    list_->Clear();
    list_->Append(7);
    list_->Append(8);
    list_->current = 2;
  }

  fs::path root_;
  std::unique_ptr<dos::Machine> machine_;
  Reports reports_;
  store::Database db_;
  std::unique_ptr<session::ItemList> list_;
  int index_reads_ = 0;
};

TEST_F(RetrievalTest, KeyScanMatchesTheFirstCharactersInAnyCase) {
  Add({{"AB"}, {"abc"}, {"Ab d"}, {"a"}, {" ab"}, {"ABX"}});
  // Slot 5, "ABX", would match "AB" if it were still live. Slot 3 is too short to match and slot 4
  // begins with a blank.
  ASSERT_TRUE(store::DeleteRecordAt(db_, 5));
  EXPECT_TRUE(retrieval::KeyScan(db_, *list_, "AB"));
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(list_->current, 1);
  // A typed trailing blank is a character to match.
  EXPECT_TRUE(retrieval::KeyScan(db_, *list_, "AB "));
  EXPECT_EQ(Items(), (std::vector<int16_t>{2}));
  // "*.*" takes every live record, including the two that "AB" passed over; the deleted slot 5
  // stays out.
  EXPECT_TRUE(retrieval::KeyScan(db_, *list_, "*.*"));
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(reports_.operations.empty());
}

TEST_F(RetrievalTest, NothingFoundBringsThePreviousListBack) {
  Add({{"AB"}});
  PreviousList();
  EXPECT_FALSE(retrieval::KeyScan(db_, *list_, "ZZ"));
  EXPECT_EQ(Items(), (std::vector<int16_t>{7, 8}));
  EXPECT_EQ(list_->current, 2);
  // The only record has neither date nor year, and it does not answer a request for 1990, so the
  // walk finds nothing and must restore the list just as the key scan does.
  EXPECT_FALSE(retrieval::ExactDateWalk(db_, *list_, 3, 4, 1990, retrieval::YearRule::kGet, {}));
  EXPECT_EQ(Items(), (std::vector<int16_t>{7, 8}));
}

TEST_F(RetrievalTest, KeyScanReadsTheIndexFileInBlocks) {
  QUILLDEX_NEEDS_FAULT_LAYER();
  std::vector<Rec> many(2300, Rec{"K"});
  // These two keys stand on either side of a block boundary: with 1100 entries to a block, slot
  // 1099 ends the first and slot 1100 begins the second.
  many[1099].key = "LAST OF BLOCK 1";
  many[1100].key = "FIRST OF BLOCK 2";
  Add(many);
  // Reset here so that only the reads of the scan count, not those made while opening and adding.
  index_reads_ = 0;
  EXPECT_TRUE(retrieval::KeyScan(db_, *list_, "*.*"));
  EXPECT_EQ(list_->count, 2300);
  // 2300 entries take three reads: 1100, 1100 and the last 100.
  EXPECT_EQ(index_reads_, 3);
  EXPECT_TRUE(retrieval::KeyScan(db_, *list_, "FIRST"));
  EXPECT_EQ(Items(), (std::vector<int16_t>{1100}));
}

#if QUILLDEX_FAULT_LAYER
// A failed open or read of the IndexFile during a scan is reported with its number (21, 23)
// and the scan stops, finding nothing. (After a fatal report the store refuses every further
// call, hence one Database per case.)
struct ScanFault {
  dos::IoOp op;
  int reported;
};
class KeyScanFailure : public RetrievalTest, public ::testing::WithParamInterface<ScanFault> {};

TEST_P(KeyScanFailure, IsReportedAndStops) {
  // The records go in before the failing hook is set, so the fault can only strike the scan.
  Add({{"AB"}, {"AC"}});
  const ScanFault fault = GetParam();
  machine_->SetIoHook([fault](dos::IoOp op, const std::string& path) {
    return op == fault.op && path.ends_with(".QDI") ? dos::kAccessDenied : dos::kOk;
  });
  PreviousList();
  EXPECT_FALSE(retrieval::KeyScan(db_, *list_, "A"));
  EXPECT_EQ(reports_.operations, std::vector<int>{fault.reported});
  EXPECT_EQ(Items(), (std::vector<int16_t>{7, 8}));
  // The failing hook is taken off before TearDown closes the Database.
  machine_->SetIoHook({});
}

// The reported number becomes the end of the test name, so the cases show up as 21 and 23.
INSTANTIATE_TEST_SUITE_P(OpenAndRead, KeyScanFailure,
                         ::testing::Values(ScanFault{dos::IoOp::Open, 21},
                                           ScanFault{dos::IoOp::Read, 23}),
                         [](const auto& info) { return std::to_string(info.param.reported); });
#endif

TEST_F(RetrievalTest, RecordRangeFetch) {
  Add(std::vector<Rec>(20, Rec{"R"}));
  ASSERT_TRUE(store::DeleteRecordAt(db_, 9));  // RecordNumber 10
  // Bounds given backwards are put in order: RecordNumbers 5 to 20 are slots 4 to 19, less the
  // deleted slot 9.
  EXPECT_TRUE(retrieval::RecordRangeFetch(db_, *list_, "20", "5"));
  std::vector<int16_t> expected;
  for (int16_t s = 4; s <= 19; ++s) {
    if (s != 9) expected.push_back(s);
  }
  EXPECT_EQ(Items(), expected);
  // Blanks around a number are ignored and "17 18" counts as 17, so both bounds name slot 16.
  EXPECT_TRUE(retrieval::RecordRangeFetch(db_, *list_, " 17 ", "17 18"));
  EXPECT_EQ(Items(), (std::vector<int16_t>{16}));

  // Refused ranges change nothing.
  for (auto [first, last] : std::vector<std::pair<const char*, const char*>>{
           {"5", "21"}, {"0", "3"}, {"", "3"}, {"x", "3"}, {"3", "123456"}}) {
    // Set afresh for each pair, so that a list changed by one case cannot affect the next.
    PreviousList();
    EXPECT_FALSE(retrieval::RecordRangeFetch(db_, *list_, first, last)) << first << "-" << last;
    EXPECT_EQ(Items(), (std::vector<int16_t>{7, 8})) << first << "-" << last;
  }
  // A range of deleted records only leaves the list empty.
  PreviousList();
  // The range itself is valid, so the previous list is not brought back, unlike after a refused
  // range or a key scan that finds nothing.
  EXPECT_FALSE(retrieval::RecordRangeFetch(db_, *list_, "10", "10"));
  EXPECT_EQ(list_->count, 0);
}

TEST_F(RetrievalTest, ExactDateWalkYearRules) {
  const dos::DateTime today{1995, 12, 21};
  Add({{"TODAY", 21, 12, 1995},
       {"NOYEAR", 21, 12, 0},
       {"LASTYEAR", 21, 12, 1994},
       {"UNDATED THIS YEAR", 0, 0, 1995},
       {"UNDATED", 0, 0, 0},
       {"UNDATED 1990", 0, 0, 1990},
       {"OTHER DAY", 20, 12, 1995}});
  using retrieval::YearRule;
  // Asking for this year takes records of the day with year 1995 or no year, and undated records
  // under the same two years.
  EXPECT_TRUE(retrieval::ExactDateWalk(db_, *list_, 21, 12, 1995, YearRule::kGet, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1, 3, 4}));
  // For another year a record without a year no longer counts, so only slot 2 is left.
  EXPECT_TRUE(retrieval::ExactDateWalk(db_, *list_, 21, 12, 1994, YearRule::kGet, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{2}));
  // Year 0 matches only records that have no year themselves, dated (slot 1) or undated (slot 4).
  EXPECT_TRUE(retrieval::ExactDateWalk(db_, *list_, 21, 12, 0, YearRule::kGet, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{1, 4}));
  // The autoget rule leaves out the undated records 3 and 4 that kGet took for the same date.
  EXPECT_TRUE(retrieval::ExactDateWalk(db_, *list_, 21, 12, 1995, YearRule::kAutoget, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1}));
  EXPECT_TRUE(retrieval::AutogetList(db_, *list_, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1}));
}

TEST_F(RetrievalTest, AutogetFallsBackToThePreviousListThenToEverything) {
  const dos::DateTime today{1995, 12, 21};
  Add({{"A", 1, 1, 1990}, {"B", 2, 2, 1990}});
  PreviousList();
  // No record falls on 21 December, so the list of two items stays and the call still returns
  // true.
  EXPECT_TRUE(retrieval::AutogetList(db_, *list_, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{7, 8}));
  // With no previous list to fall back on, every record is taken.
  list_->Clear();
  EXPECT_TRUE(retrieval::AutogetList(db_, *list_, today));
  EXPECT_EQ(Items(), (std::vector<int16_t>{0, 1}));
}

}  // namespace
