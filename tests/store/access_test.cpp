// Opening, claiming, creating, closing and erasing a Database, and the failures on the way.
#include <array>

#include "store/bytes.h"
#include "store/operations.h"
#include "store_fixture.h"
#include "tests/support/lookup_fields.h"

namespace storetest {
namespace {

using store::OpenFailureAnswer;

// A closed LookupFile as a clean close leaves it.
std::vector<uint8_t> ClosedLookup(int16_t in_use = store::kNone) {
  store::LookupTable table = store::NewLookupTable();
  table.in_use = in_use;
  std::vector<uint8_t> bytes(store::kLookupBytes);
  store::EncodeLookupTable(
      table, std::span<uint8_t, store::kLookupBytes>(bytes.data(), store::kLookupBytes));
  return bytes;
}

using test_support::InUseOf;

TEST_F(StoreTest, NewDatabaseIsCreatedAndAnEmptyOneErasedAtClose) {
  Open();
  EXPECT_TRUE(db_.open);
  EXPECT_EQ(db_.slot_count, 0);
  EXPECT_EQ(dialog_.asked, 0);
  EXPECT_EQ(db_.previous_name, "TEST");
  ASSERT_TRUE(store::CloseDatabase(db_));
  EXPECT_FALSE(HostExists("TEST.QDL"));
  EXPECT_FALSE(HostExists("TEST.QDI"));
  EXPECT_FALSE(HostExists("TEST.QDD"));
}

TEST_F(StoreTest, CloseKeepsLiveRecordsAndClearsInUse) {
  Open();
  Add("ONE", 5, 3);
  ASSERT_TRUE(store::CloseDatabase(db_));
  ASSERT_TRUE(HostExists("TEST.QDD"));
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kNone);
  const store::DatabaseCheck check = store::CheckDatabase(*machine_, "D:\\TEST");
  EXPECT_TRUE(check.readable && check.report.sound());

  // Reopen, delete the last live record, close: nothing is left.
  Open();
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
  EXPECT_EQ(store::LiveCount(db_), 1);
  DeleteSlot(0);
  EXPECT_EQ(store::LiveCount(db_), 0);
  ASSERT_TRUE(store::CloseDatabase(db_));
  EXPECT_FALSE(HostExists("TEST.QDL"));
  EXPECT_FALSE(HostExists("TEST.QDI"));
  EXPECT_FALSE(HostExists("TEST.QDD"));
}

// The save command: close, open the files again, claim. On an empty Database the close erases
// the files and the reopen creates them already claimed: that claim is the program's own and
// must not read as "in use".
TEST_F(StoreTest, SaveBringsTheLookupFileUpToDateAndRecreatesAnEmptyDatabase) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "one record");
    Open();
    if (!empty) {
      Add("ONE", 1, 1);
      // Each operation brings the LookupFile on disk up to date: chain 1 starts at slot 0.
      EXPECT_EQ(store::DecodeFixed16(FileBytes("TEST.QDL").data() + 4), 0);
    }
    ASSERT_TRUE(store::SaveDatabase(db_));
    EXPECT_FALSE(db_.in_use_found);
    EXPECT_TRUE(db_.open);
    EXPECT_EQ(db_.created, empty);
    EXPECT_EQ(db_.slot_count, empty ? 0 : 1);
    const std::vector<uint8_t> lookup = FileBytes("TEST.QDL");
    EXPECT_EQ(store::DecodeFixed16(lookup.data() + 4), empty ? store::kNone : 0);  // ChainHead[1]
    EXPECT_EQ(InUseOf(lookup), store::kInUse);
    EXPECT_EQ(FileBytes("TEST.QDI").size(), empty ? 0u : 58u);
    // The Database goes on working and closes clean.
    EXPECT_GE(Add("TWO", 2, 2), 0);
    ASSERT_TRUE(store::CloseDatabase(db_));
    const store::DatabaseCheck check = store::CheckDatabase(*machine_, "D:\\TEST");
    EXPECT_TRUE(check.readable && check.report.sound());
    EXPECT_TRUE(reporter_.operations.empty());
    std::filesystem::remove(HostFile("TEST.QDL"));
    std::filesystem::remove(HostFile("TEST.QDI"));
    std::filesystem::remove(HostFile("TEST.QDD"));
  }
}

// Another program claiming the Database between the close and the claim of a reopen is still
// found, and its LookupFile is left alone.
TEST_F(StoreTest, ReopenFindsAClaimMadeByAnotherProgram) {
  Open();
  Add("ONE", 1, 1);
  ASSERT_TRUE(store::CloseDatabase(db_));
  WriteFileBytes("TEST.QDL", ClosedLookup(store::kInUse));
  const dos::FileLock other = HoldClaim("D:\\TEST.QDL");
  ASSERT_TRUE(store::ReopenDatabase(db_));
  EXPECT_TRUE(db_.in_use_found);
  EXPECT_FALSE(db_.claim_lock.held());
  EXPECT_FALSE(db_.created);
  EXPECT_EQ(FileBytes("TEST.QDL"), ClosedLookup(store::kInUse));
}

// A Database whose DataFile has gone keeps what is left: reopening it (as the import and the
// backup do) reports it damaged and leaves the IndexFile and LookupFile as they were, where it
// used to make a new Database over them. With no IndexEntry left, there is nothing to keep.
TEST_F(StoreTest, ADatabaseWithoutItsDataFileIsReportedNotMadeAnew) {
  Open();
  Add("ONE", 1, 1);
  Add("TWO", 2, 1);
  ASSERT_TRUE(store::CloseDatabase(db_));
  const std::vector<uint8_t> index = FileBytes("TEST.QDI");
  const std::vector<uint8_t> lookup = FileBytes("TEST.QDL");
  ASSERT_EQ(index.size(), 2 * store::kIndexEntryBytes);
  std::filesystem::remove(HostFile("TEST.QDD"));

  EXPECT_FALSE(store::ReopenDatabase(db_));
  EXPECT_EQ(reporter_.corruptions, 1);
  EXPECT_EQ(FileBytes("TEST.QDI"), index);
  EXPECT_EQ(FileBytes("TEST.QDL"), lookup);
  EXPECT_FALSE(HostExists("TEST.QDD"));

  store::Database fresh;
  fresh.dos = machine_.get();
  fresh.reporter = &reporter_;
  store::SetDatabaseName(fresh, "D:\\", "TEST");
  WriteFileBytes("TEST.QDI", {});
  ASSERT_TRUE(store::ReopenDatabase(fresh));
  EXPECT_TRUE(fresh.created);
  EXPECT_EQ(reporter_.corruptions, 1);
  ASSERT_TRUE(store::CloseDatabase(fresh));
}

// A claim is a lock that lives only as long as the program holding it. One left on disk by a
// program that ended without closing (killed, crashed, switched off) is taken over at the next
// open, whatever InUse says; one that a running program holds is refused, even where the
// reset tool has cleared InUse under it.
TEST_F(StoreTest, OnlyAClaimThatAProgramStillHoldsIsRefused) {
  Open();
  Add("ONE", 1, 1);
  ASSERT_TRUE(store::SaveDatabase(db_));
  ASSERT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);

  store::Database again;
  again.dos = machine_.get();
  again.reporter = &reporter_;
  store::SetDatabaseName(again, "D:\\", "TEST");
  dialog_.answers = {OpenFailureAnswer::kCancel, OpenFailureAnswer::kCancel};
  EXPECT_FALSE(store::OpenDatabase(again, dialog_));  // the first program still runs
  std::vector<uint8_t> lookup = FileBytes("TEST.QDL");
  test_support::SetInUse(lookup, store::kNone);
  WriteFileBytes("TEST.QDL", lookup);
  EXPECT_FALSE(store::OpenDatabase(again, dialog_));
  EXPECT_EQ(dialog_.asked, 2);

  for (const int16_t left : {store::kInUse, int16_t{5}, int16_t{-1}}) {
    SCOPED_TRACE(left);
    test_support::SetInUse(lookup, left);
    WriteFileBytes("TEST.QDL", lookup);
    db_ = store::Database{};  // the first program ends without closing
    ASSERT_TRUE(store::OpenDatabase(again, dialog_));
    EXPECT_EQ(dialog_.asked, 2);
    EXPECT_TRUE(again.claim_taken_over);
    EXPECT_EQ(again.slot_count, 1);
    EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
    // Taken over is held like any claim; a clean close lets go of it.
    store::Database third;
    third.dos = machine_.get();
    store::SetDatabaseName(third, "D:\\", "TEST");
    ASSERT_TRUE(store::ClaimDatabase(third));
    EXPECT_TRUE(third.in_use_found);
    ASSERT_TRUE(store::CloseDatabase(again));
    ASSERT_TRUE(store::ClaimDatabase(third));
    EXPECT_FALSE(third.in_use_found);
    EXPECT_FALSE(third.claim_taken_over);
    db_ = std::move(third);  // holds it until the next round "ends without closing"
  }
}

struct PartialCase {
  const char* name;
  bool lookup, index, data;
  int16_t in_use;
};
void PrintTo(const PartialCase& c, std::ostream* os) {
  *os << c.name;
}  // stable test names

class OpenFailure : public StoreTest, public ::testing::WithParamInterface<PartialCase> {};

// Some but not all files, or a Database a running program has claimed: the dialog, then on Yes
// the fallback to "QUILLDEX" in the same directory (no previous Database yet), which is created.
TEST_P(OpenFailure, AsksAndFallsBackToTheDefaultName) {
  const PartialCase& c = GetParam();
  if (c.lookup) WriteFileBytes("TEST.QDL", ClosedLookup(c.in_use));
  if (c.index) WriteFileBytes("TEST.QDI", {});
  if (c.data) WriteFileBytes("TEST.QDD", {});
  dos::FileLock running;
  if (c.lookup && c.in_use != store::kNone) running = HoldClaim("D:\\TEST.QDL");
  const std::vector<uint8_t> lookup_before = FileBytes("TEST.QDL");
  dialog_.answers = {OpenFailureAnswer::kYes};
  Open();
  EXPECT_EQ(dialog_.asked, 1);
  EXPECT_EQ(db_.directory, "D:\\");
  EXPECT_EQ(db_.name, "QUILLDEX");
  EXPECT_TRUE(HostExists("QUILLDEX.QDL"));
  EXPECT_EQ(FileBytes("TEST.QDL"), lookup_before);  // the refused Database is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Store, OpenFailure,
    ::testing::Values(PartialCase{"OnlyLookup", true, false, false, store::kNone},
                      PartialCase{"OnlyIndexAndData", false, true, true, store::kNone},
                      PartialCase{"NoIndex", true, false, true, store::kNone},
                      PartialCase{"InUse", true, true, true, store::kInUse}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, NoOrCancelEndsAndTheDialogRepeatsWhileTheFallbackFails) {
  const std::array<OpenFailureAnswer, 2> endings = {OpenFailureAnswer::kNo,
                                                    OpenFailureAnswer::kCancel};
  for (OpenFailureAnswer ending : endings) {
    WriteFileBytes("TEST.QDL", ClosedLookup(store::kInUse));
    WriteFileBytes("TEST.QDI", {});
    WriteFileBytes("TEST.QDD", {});
    WriteFileBytes("QUILLDEX.QDL", ClosedLookup(store::kInUse));
    WriteFileBytes("QUILLDEX.QDI", {});
    WriteFileBytes("QUILLDEX.QDD", {});
    const dos::FileLock test_held = HoldClaim("D:\\TEST.QDL");
    const dos::FileLock default_held = HoldClaim("D:\\QUILLDEX.QDL");
    store::SetDatabaseName(db_, "D:\\", "TEST");
    dialog_.asked = 0;
    dialog_.answers = {OpenFailureAnswer::kYes, OpenFailureAnswer::kYes, ending};
    EXPECT_FALSE(store::OpenDatabase(db_, dialog_));
    EXPECT_EQ(dialog_.asked, 3);
    EXPECT_FALSE(db_.open);
    EXPECT_TRUE(reporter_.operations.empty());
  }
}

TEST_F(StoreTest, FallbackGoesToThePreviousDatabase) {
  Open();
  Add("KEEP", 1, 1);
  ASSERT_TRUE(store::CloseDatabase(db_));
  store::SetDatabaseName(db_, "D:\\", "OTHER");
  WriteFileBytes("OTHER.QDI", {});
  dialog_.answers = {OpenFailureAnswer::kYes};
  Open();
  EXPECT_EQ(db_.name, "TEST");
  EXPECT_EQ(db_.slot_count, 1);
  // After a successful open the previous Database is the one opened.
  EXPECT_EQ(db_.previous_name, "TEST");
}

class LookupSize : public StoreTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// One whole 2048-byte record is accepted, a partial tail ignored; anything else is corrupt.
TEST_P(LookupSize, OnlyOneWholeRecordIsAccepted) {
  const auto [size, accepted] = GetParam();
  std::vector<uint8_t> lookup = ClosedLookup();
  lookup.resize(static_cast<std::size_t>(size), 0x41);
  WriteFileBytes("TEST.QDL", lookup);
  WriteFileBytes("TEST.QDI", {});
  WriteFileBytes("TEST.QDD", {});
  EXPECT_EQ(store::OpenDatabase(db_, dialog_), accepted);
  EXPECT_EQ(reporter_.corruptions, accepted ? 0 : 1);
  EXPECT_TRUE(reporter_.operations.empty());
  EXPECT_EQ(dialog_.asked, 0);
  if (accepted) {
    EXPECT_EQ(FileBytes("TEST.QDL").size(), 2048u);
    EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
  } else {
    EXPECT_EQ(FileBytes("TEST.QDL").size(), static_cast<std::size_t>(size));  // untouched
    EXPECT_TRUE(db_.halted);
  }
}

INSTANTIATE_TEST_SUITE_P(Store, LookupSize,
                         ::testing::Values(std::pair{0, false}, std::pair{1, false},
                                           std::pair{2047, false}, std::pair{2048, true},
                                           std::pair{2049, true}, std::pair{4095, true},
                                           std::pair{4096, false}, std::pair{6144, false}));

struct SizeCase {
  std::size_t index_bytes, data_bytes;
  bool accepted;
};
void PrintTo(const SizeCase& c, std::ostream* os) {  // stable test names
  *os << c.index_bytes << "/" << c.data_bytes;
}

class FileSizes : public StoreTest, public ::testing::WithParamInterface<SizeCase> {};

// Whole records must match, at most 32,000 of them; a partial tail does not count. On damage
// InUse is set back to 32767 before the corruption report, so the next open meets the same
// damage.
TEST_P(FileSizes, WholeRecordCountsMustMatch) {
  const SizeCase& c = GetParam();
  WriteFileBytes("TEST.QDL", ClosedLookup());
  WriteFileBytes("TEST.QDI", std::vector<uint8_t>(c.index_bytes, 0));
  WriteFileBytes("TEST.QDD", std::vector<uint8_t>(c.data_bytes, 0));
  EXPECT_EQ(store::OpenDatabase(db_, dialog_), c.accepted);
  EXPECT_EQ(reporter_.corruptions, c.accepted ? 0 : 1);
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), c.accepted ? store::kInUse : store::kNone);
  if (c.accepted) {
    EXPECT_EQ(db_.slot_count, 3);
  }
  store::IndexEntry entry;
  EXPECT_EQ(store::ReadIndexEntry(db_, 0, entry), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Store, FileSizes,
    ::testing::Values(SizeCase{58 * 3 + 10, 454 * 3, true}, SizeCase{58 * 3, 454 * 3 + 453, true},
                      SizeCase{58 * 2, 454 * 3, false}, SizeCase{58 * 3, 454 * 2 + 453, false},
                      SizeCase{0, 454, false}, SizeCase{58 * 32001, 454 * 32001, false}));

#if QUILLDEX_FAULT_LAYER
struct FaultCase {
  const char* name;
  dos::IoOp op;
  const char* extension;  // the file the fault hits
  int operation;          // expected report
};
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}  // stable test names

class Fault : public StoreTest, public ::testing::WithParamInterface<FaultCase> {};

// A failing DOS call during an add or a close is reported with its operation number; after a
// fatal report the Database is halted: nothing more is read or written.
TEST_P(Fault, IsReportedWithItsOperationNumberAndHalts) {
  const FaultCase& c = GetParam();
  Open();
  Add("FIRST", 2, 2);
  bool armed = true;
  machine_->SetIoHook([&](dos::IoOp op, const std::string& path) -> dos::Error {
    if (op == dos::IoOp::Read) ++io_.reads;
    if (op == dos::IoOp::Write) ++io_.writes;
    if (armed && op == c.op && path.ends_with(c.extension)) {
      armed = false;
      return dos::kAccessDenied;
    }
    return dos::kOk;
  });
  if (c.operation == store::op::kCloseIndexFile || c.operation == store::op::kCloseDataFile ||
      c.operation == store::op::kOpenLookupFile || c.operation == store::op::kWriteLookupFile ||
      c.operation == store::op::kCloseLookupFile) {
    EXPECT_FALSE(store::CloseDatabase(db_));
  } else {
    Compose("SECOND", 2, 2);
    EXPECT_FALSE(store::AddRecord(db_, db_.current, *list_).has_value());
  }
  EXPECT_EQ(reporter_.operations, std::vector<int>{c.operation});
  EXPECT_TRUE(db_.halted);
  io_.Reset();
  Compose("THIRD", 2, 2);
  EXPECT_FALSE(store::AddRecord(db_, db_.current, *list_).has_value());
  EXPECT_FALSE(store::ModifyRecord(db_, 0, db_.current));
  EXPECT_FALSE(store::DeleteRecord(db_, *list_));
  EXPECT_FALSE(store::CloseDatabase(db_));
  EXPECT_EQ(io_.reads + io_.writes, 0);
  EXPECT_EQ(reporter_.operations.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, Fault,
    ::testing::Values(FaultCase{"WriteIndex", dos::IoOp::Write, ".QDI", 24},
                      FaultCase{"WriteData", dos::IoOp::Write, ".QDD", 4},
                      FaultCase{"ReadTail", dos::IoOp::Read, ".QDD", 3},
                      FaultCase{"SeekIndexBeforeWrite", dos::IoOp::Seek, ".QDI", 23},
                      FaultCase{"SeekDataBeforeRead", dos::IoOp::Seek, ".QDD", 3},
                      FaultCase{"SizeOfData", dos::IoOp::Size, ".QDD", 3},
                      FaultCase{"CloseIndex", dos::IoOp::Close, ".QDI", 22},
                      FaultCase{"CloseData", dos::IoOp::Close, ".QDD", 2},
                      FaultCase{"CreateLookup", dos::IoOp::Create, ".QDL", 5},
                      FaultCase{"WriteLookup", dos::IoOp::Write, ".QDL", 8},
                      FaultCase{"CloseLookup", dos::IoOp::Close, ".QDL", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Every write of an add may fail (a disk that fills, a file turned read-only): each is
// reported, and the LookupFile on disk still says "in use".
TEST_F(StoreTest, NthWriteOfAnAddFails) {
  const std::vector<int> expected = {
      8,  8,         // the journal, written whole and put on the disk
      24, 4,         // the IndexEntry; the DataRecord and the old tail's, neighbours, in one
      24, 4, 8, 8};  // both files put on the disk, the look-up table written and put there
  for (int n = 1; n <= static_cast<int>(expected.size()); ++n) {
    SCOPED_TRACE(n);
    std::filesystem::remove(HostFile("TEST.QDL"));
    std::filesystem::remove(HostFile("TEST.QDI"));
    std::filesystem::remove(HostFile("TEST.QDD"));
    std::filesystem::remove(HostFile("TEST.QDJ"));
    db_ = store::Database{};
    db_.dos = machine_.get();
    db_.reporter = &reporter_;
    store::SetDatabaseName(db_, "D:\\", "TEST");
    reporter_.operations.clear();
    Open();
    Add("FIRST", 2, 2);
    io_.fail_write_number = n;
    io_.fail_with = dos::kAccessDenied;
    Compose("SECOND", 2, 2);
    EXPECT_FALSE(store::AddRecord(db_, db_.current, *list_).has_value());
    EXPECT_EQ(reporter_.operations, std::vector<int>{expected[n - 1]});
    EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kInUse);
    io_.fail_write_number = 0;
  }
}

TEST_F(StoreTest, ExistingFilesThatCannotBeOpenedAreFatalAndNeverCreatedAnew) {
  struct Case {
    const char* extension;
    int operation;
  };
  for (const Case c : {Case{".QDD", 1}, Case{".QDI", 21}}) {
    WriteFileBytes("TEST.QDL", ClosedLookup());
    WriteFileBytes("TEST.QDI", std::vector<uint8_t>(58, 1));
    WriteFileBytes("TEST.QDD", std::vector<uint8_t>(454, 1));
    db_ = store::Database{};
    db_.dos = machine_.get();
    db_.reporter = &reporter_;
    store::SetDatabaseName(db_, "D:\\", "TEST");
    reporter_.operations.clear();
    // The open that follows the claim (the LookupFile has just been rewritten) is refused,
    // as for a file locked by another program.
    bool claimed = false;
    machine_->SetIoHook([&](dos::IoOp op, const std::string& path) -> dos::Error {
      if (op == dos::IoOp::Create && path.ends_with(".QDL")) claimed = true;
      return claimed && op == dos::IoOp::Open && path.ends_with(c.extension) ? dos::kAccessDenied
                                                                             : dos::kOk;
    });
    EXPECT_FALSE(store::OpenDatabase(db_, dialog_));
    EXPECT_EQ(reporter_.operations, std::vector<int>{c.operation});
    EXPECT_EQ(FileBytes("TEST.QDI").size(), 58u);
    EXPECT_EQ(FileBytes("TEST.QDD").size(), 454u);
  }
}

TEST_F(StoreTest, EraseFailuresOfDataAndLookupContinueThatOfIndexHalts) {
  struct Case {
    const char* extension;
    int operation;
    bool continues;
  };
  for (const Case c : {Case{".QDD", 14, true}, Case{".QDL", 15, true}, Case{".QDI", 25, false}}) {
    SCOPED_TRACE(c.extension);
    db_ = store::Database{};
    db_.dos = machine_.get();
    db_.reporter = &reporter_;
    store::SetDatabaseName(db_, "D:\\", "TEST");
    reporter_.operations.clear();
    machine_->SetIoHook([&](dos::IoOp op, const std::string& path) -> dos::Error {
      return op == dos::IoOp::Erase && path.ends_with(c.extension) ? dos::kAccessDenied : dos::kOk;
    });
    Open();
    EXPECT_EQ(store::CloseDatabase(db_), c.continues);
    EXPECT_EQ(reporter_.operations, std::vector<int>{c.operation});
    EXPECT_EQ(db_.halted, !c.continues);
    // The erases after a failed one still run when the program goes on.
    EXPECT_EQ(HostExists("TEST.QDL"), std::string(c.extension) == ".QDL" || !c.continues);
    EXPECT_EQ(HostExists("TEST.QDD"), std::string(c.extension) == ".QDD" || !c.continues);
    std::filesystem::remove(HostFile("TEST.QDL"));
    std::filesystem::remove(HostFile("TEST.QDI"));
    std::filesystem::remove(HostFile("TEST.QDD"));
  }
}

struct EarlyFault {
  const char* name;
  dos::IoOp op;
  const char* extension;
  int operation;        // 0: reported as corruption
  int let_through = 0;  // matching calls that still succeed (the existence test opens too)
};
void PrintTo(const EarlyFault& c, std::ostream* os) {
  *os << c.name;
}  // stable test names

class OpenFault : public StoreTest, public ::testing::WithParamInterface<EarlyFault> {};

// Failures while a Database is claimed or created: the LookupFile unreadable or of no use is
// corruption, the rest are reported with their operation numbers; all end the program.
TEST_P(OpenFault, EndsTheOpenWithItsReport) {
  const EarlyFault& c = GetParam();
  const bool existing = std::string_view(c.name).starts_with("Claim");
  if (existing) {
    WriteFileBytes("TEST.QDL", ClosedLookup());
    WriteFileBytes("TEST.QDI", {});
    WriteFileBytes("TEST.QDD", {});
  }
  int passed = 0;
  machine_->SetIoHook([&](dos::IoOp op, const std::string& path) -> dos::Error {
    if (op != c.op || !path.ends_with(c.extension)) return dos::kOk;
    return passed++ < c.let_through ? dos::kOk : dos::kAccessDenied;
  });
  EXPECT_FALSE(store::OpenDatabase(db_, dialog_));
  EXPECT_EQ(reporter_.operations,
            c.operation == 0 ? std::vector<int>{} : std::vector<int>{c.operation});
  EXPECT_EQ(reporter_.corruptions, c.operation == 0 ? 1 : 0);
  EXPECT_EQ(dialog_.asked, 0);
  if (existing) {
    EXPECT_EQ(FileBytes("TEST.QDL"), ClosedLookup());  // never claimed
  }
}

INSTANTIATE_TEST_SUITE_P(Store, OpenFault,
                         ::testing::Values(EarlyFault{"ClaimOpen", dos::IoOp::Open, ".QDL", 5, 1},
                                           EarlyFault{"ClaimSize", dos::IoOp::Size, ".QDL", 0},
                                           EarlyFault{"ClaimRead", dos::IoOp::Read, ".QDL", 0},
                                           EarlyFault{"ClaimClose", dos::IoOp::Close, ".QDL", 6},
                                           EarlyFault{"CreateData", dos::IoOp::Create, ".QDD", 1},
                                           EarlyFault{"CreateIndex", dos::IoOp::Create, ".QDI", 21},
                                           EarlyFault{"CreateLookup", dos::IoOp::Create, ".QDL",
                                                      5}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

TEST_F(StoreTest, ADirectoryThatIsNotThereFailsNamingTheIndexFile) {
  store::SetDatabaseName(db_, "D:\\NOWHERE\\", "TEST");
  EXPECT_FALSE(store::OpenDatabase(db_, dialog_));
  EXPECT_EQ(reporter_.operations, std::vector<int>{store::op::kOpenIndexFile});
}

// The save checks the lengths of the files it keeps open as opening them does: files of
// different lengths are corruption, left not in use and not claimed.
TEST_F(StoreTest, TheSaveFindsFilesOfDifferentLengths) {
  Open();
  Add("ONE", 1, 1);
  std::vector<uint8_t> index = FileBytes("TEST.QDI");
  index.resize(2 * index.size(), ' ');  // another program added an entry
  WriteFileBytes("TEST.QDI", index);
  EXPECT_FALSE(store::SaveDatabase(db_));
  EXPECT_EQ(reporter_.corruptions, 1);
  EXPECT_EQ(InUseOf(FileBytes("TEST.QDL")), store::kNone);
  const dos::FileLock other = HoldClaim("D:\\TEST.QDL");
  EXPECT_TRUE(other.held());
}

// The files changed behind the store's back while the Database was open.
TEST_F(StoreTest, ADataFileCutShortWhileOpenIsCorruptionNotAnAppendIntoAHole) {
  Open();
  Add("ONE", 1, 1);
  Add("TWO", 1, 1);
  WriteFileBytes("TEST.QDD", std::vector<uint8_t>(454, ' '));  // another program cut it
  Compose("THREE", 3, 3);
  EXPECT_FALSE(store::AddRecord(db_, db_.current, *list_).has_value());
  EXPECT_EQ(reporter_.corruptions, 1);
  EXPECT_EQ(FileBytes("TEST.QDD").size(), 454u);
  EXPECT_EQ(FileBytes("TEST.QDI").size(), 2u * 58u);
}

// A file that disappears while the Database is open: a lost LookupFile is written anew at the
// close; a lost IndexFile leaves an incomplete Database, which the next open refuses through
// the dialog instead of creating anything over the files that are left.
TEST_F(StoreTest, FilesThatVanishWhileOpen) {
  Open();
  Add("ONE", 1, 1);
  std::filesystem::remove(HostFile("TEST.QDL"));
  ASSERT_TRUE(store::CloseDatabase(db_));
  const store::DatabaseCheck check = store::CheckDatabase(*machine_, "D:\\TEST");
  EXPECT_TRUE(check.readable && check.report.sound());

  Open();
  std::filesystem::remove(HostFile("TEST.QDI"));
  ASSERT_TRUE(store::CloseDatabase(db_));
  const std::vector<uint8_t> data = FileBytes("TEST.QDD");
  dialog_.answers = {OpenFailureAnswer::kCancel};
  EXPECT_FALSE(store::OpenDatabase(db_, dialog_));
  EXPECT_EQ(dialog_.asked, 1);
  EXPECT_FALSE(HostExists("TEST.QDI"));
  EXPECT_EQ(FileBytes("TEST.QDD"), data);
  EXPECT_TRUE(reporter_.operations.empty());
}

}  // namespace
}  // namespace storetest
