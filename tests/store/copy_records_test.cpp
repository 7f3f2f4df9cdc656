// Copying records into another Database: a new target and an existing one (appended after its
// last slot, its free list untouched), Joins renumbered or dropped, a stopped copy that leaves no
// Join to a record never copied, every refusal with the target left byte for byte as it was, and
// failures part way that put an existing target back and remove a new one.
#include "store/copy_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "store/journal.h"
#include "tests/store/store_fixture.h"
#if QUILLDEX_FAULT_LAYER
#include "tests/support/fault_sweep.h"
#include "tests/support/lookup_fields.h"
#endif

namespace {

using store::CopyFailure;
using store::kNone;

// The source D:\TEST: A and B (1 January) joined to each other, A also joined to C (5 March),
// and an undated D; slot order A, B, C, D.
class CopyTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open();
    for (const auto& [key, day, month] : {std::tuple{"A", 1, 1}, std::tuple{"B", 1, 1},
                                          std::tuple{"C", 5, 3}, std::tuple{"D", 0, 0}}) {
      Add(key, day, month, 1990);
    }
    Join(0, {1, 2});
    Join(1, {0});
    Join(2, {0});
    ExpectSound();
  }

  void Join(int slot, std::vector<int16_t> joins) {
    store::DataRecord d = Read(slot).data;
    d.joins = store::DataRecord::EmptyJoins();
    std::copy(joins.begin(), joins.end(), d.joins.begin());
    ASSERT_TRUE(store::WriteDataRecord(db_, slot, d));
  }

  store::CopyResult Copy(const std::string& target, std::vector<int16_t> slots,
                         const store::CopyHooks& hooks = {}) {
    return store::CopyRecords(db_, target, slots, hooks);
  }

  // A closed Database D:\<name> made by the store itself, of n records (keys T0, T1, ...),
  // with the slots in `deleted` deleted afterwards.
  void MakeTarget(const std::string& name, int n, const std::vector<int> deleted = {}) {
    store::Database t;
    t.dos = machine_.get();
    t.reporter = &reporter_;
    store::SetDatabaseName(t, "D:\\", name);
    storetest::ScriptedDialog dialog;
    ASSERT_TRUE(store::OpenDatabase(t, dialog));
    session::ItemList list;
    for (int i = 0; i < n; ++i) {
      t.current = store::BlankRecord();
      t.current.index.key.Set(test_support::Numbered("T", i));
      t.current.index.day = static_cast<uint8_t>(1 + i % 2);
      t.current.index.month = 1;
      ASSERT_TRUE(store::AddRecord(t, t.current, list).has_value());
    }
    for (int slot : deleted) ASSERT_TRUE(store::DeleteRecordAt(t, slot));
    ASSERT_TRUE(store::CloseDatabase(t));
  }

  std::map<std::string, std::vector<uint8_t>> Files(const std::string& name) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* ext : {".QDL", ".QDI", ".QDD"}) {
      if (HostExists(name + ext)) files[ext] = FileBytes(name + ext);
    }
    return files;
  }

  store::DatabaseImage Sound(const std::string& dbas_name) {
    const store::LoadedDatabase loaded = store::LoadDatabase(*machine_, dbas_name);
    EXPECT_TRUE(loaded.readable) << loaded.error;
    const store::CheckReport report = store::CheckImage(loaded.image);
    for (const auto& problem : report.problems) {
      ADD_FAILURE() << dbas_name << " rule " << problem.rule << ": " << problem.text;
    }
    return loaded.image;
  }

#if QUILLDEX_FAULT_LAYER
  std::shared_ptr<dos::FaultDrive> Faults() {
    auto faults = std::make_shared<dos::FaultDrive>(machine_->DriveOn('D'));
    machine_->Mount('D', faults);
    return faults;
  }
#endif
};

TEST_F(CopyTest, NewTargetGetsTheRecordsWithJoinsRenumberedOrDropped) {
  const auto source_before = Files("TEST");
  // D first: A and B get slots 1 and 2 of the target; C is not copied.
  const store::CopyResult result = Copy("D:\\OUT", {3, 0, 1});

  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.created);
  EXPECT_EQ(result.copied, 3);
  const store::DatabaseImage out = Sound("D:\\OUT");
  ASSERT_TRUE(out.lookup.has_value());
  EXPECT_EQ(out.lookup->add_counter, 3);
  EXPECT_EQ(out.lookup->creator_version, 102);
  EXPECT_EQ(out.lookup->in_use, kNone);
  EXPECT_EQ(out.lookup->free_head, kNone);
  EXPECT_EQ(out.lookup->free_count, kNone);
  ASSERT_EQ(out.index.size(), 3u);
  EXPECT_EQ(out.index[0].key.Get(), "D");
  EXPECT_EQ(out.index[1].key.Get(), "A");
  EXPECT_EQ(out.index[2].key.Get(), "B");
  EXPECT_EQ(out.index[1].add_order, 2);
  EXPECT_EQ(out.data[1].joins[0], 2);  // A: B kept, C dropped
  EXPECT_EQ(out.data[1].joins[1], kNone);
  EXPECT_EQ(out.data[2].joins[0], 1);
  EXPECT_EQ(out.data[0].joins[0], kNone);
  EXPECT_EQ(out.lookup->chain_head[1], 1);
  EXPECT_EQ(out.lookup->chain_tail[1], 2);
  EXPECT_EQ(out.data[1].next, 2);
  EXPECT_EQ(out.data[2].prev, 1);
  EXPECT_EQ(out.lookup->chain_head[0], 0);
  EXPECT_EQ(out.data[1].topic.Get(), "topic A");
  EXPECT_EQ(Files("TEST"), source_before);
  EXPECT_TRUE(reporter_.operations.empty());
  ExpectSound();
}

TEST_F(CopyTest, ExistingTargetIsAppendedAfterItsLastSlotAndKeepsItsFreeList) {
  MakeTarget("OUT", 5, {1, 3});
  const store::DatabaseImage before = Sound("D:\\OUT");

  const store::CopyResult result = Copy("D:\\OUT", {0, 1, 2});

  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.created);
  EXPECT_EQ(result.start_slot, 5);
  const store::DatabaseImage out = Sound("D:\\OUT");
  ASSERT_EQ(out.index.size(), 8u);
  EXPECT_EQ(out.lookup->free_head, before.lookup->free_head);
  EXPECT_EQ(out.lookup->free_count, 2);
  EXPECT_EQ(out.lookup->add_counter, 8);
  EXPECT_EQ(out.index[5].key.Get(), "A");
  EXPECT_EQ(out.index[5].add_order, 6);
  // Chain 1 (1 January) held T0, T2, T4... T4 was its tail; A and B follow it.
  EXPECT_EQ(out.data[4].next, 5);
  EXPECT_EQ(out.data[5].prev, 4);
  EXPECT_EQ(out.lookup->chain_tail[1], 6);
  EXPECT_EQ(out.data[5].joins[0], 6);
  EXPECT_EQ(out.data[5].joins[1], 7);
  EXPECT_EQ(out.data[7].joins[0], 5);
  ExpectSound();
}

TEST_F(CopyTest, StoppedCopyKeepsNoJoinToARecordNeverCopied) {
  int asked = 0;
  store::CopyHooks hooks;
  hooks.stop = [&] { return ++asked == 2; };
  std::vector<int> shown;
  hooks.progress = [&](int n) { shown.push_back(n); };

  const store::CopyResult result = Copy("D:\\OUT", {3, 0, 1, 2}, hooks);

  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.copied, 2);
  const store::DatabaseImage out = Sound("D:\\OUT");
  ASSERT_EQ(out.index.size(), 2u);
  EXPECT_EQ(out.data[1].joins[0], kNone);  // A's partners B and C never arrived
  EXPECT_EQ(out.lookup->add_counter, 2);
  EXPECT_TRUE(shown.empty());
}

TEST_F(CopyTest, RecordsListedTwiceOrDeadArePassedOver) {
  ASSERT_TRUE(store::DeleteRecordAt(db_, 3));
  const store::CopyResult result = Copy("D:\\OUT", {1, 1, 3, 5000, -2, 0});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.copied, 2);
  EXPECT_EQ(result.passed_over, 4);
  const store::DatabaseImage out = Sound("D:\\OUT");
  EXPECT_EQ(out.data[0].joins[0], 1);
  EXPECT_EQ(out.data[1].joins[0], 0);
}

TEST_F(CopyTest, ProgressAtEveryHundredth) {
  for (int i = 0; i < 246; ++i) Add(test_support::Numbered("K", i), 1 + i % 28, 1 + i % 12);
  std::vector<int16_t> slots;
  for (int16_t s = 0; s < 250; ++s) slots.push_back(s);
  std::vector<int> shown;
  store::CopyHooks hooks;
  hooks.progress = [&](int n) { shown.push_back(n); };
  ASSERT_TRUE(Copy("D:\\OUT", slots, hooks).ok());
  EXPECT_EQ(shown, (std::vector<int>{100, 200}));
  const store::DatabaseImage out = Sound("D:\\OUT");
  EXPECT_EQ(out.index.size(), 250u);
}

TEST_F(CopyTest, AFewRecordsOfManyAreReadOneByOneToTheSameEnd) {
  for (int i = 0; i < 246; ++i) Add(test_support::Numbered("K", i), 1 + i % 28, 1 + i % 12);
  ASSERT_TRUE(store::DeleteRecordAt(db_, 100));
  // Few enough for single reads, and all of them for the files read in blocks.
  std::vector<int16_t> all = {200, 1, 100, 0, 7};
  for (int16_t s = 8; s < 250; ++s) all.push_back(s);
  const store::CopyResult few = Copy("D:\\FEW", {200, 1, 100, 0, 7});
  const store::CopyResult many = Copy("D:\\MANY", all);
  ASSERT_TRUE(few.ok() && many.ok());
  EXPECT_EQ(few.copied, 4);
  EXPECT_EQ(few.passed_over, 1);
  const store::DatabaseImage a = Sound("D:\\FEW");
  const store::DatabaseImage b = Sound("D:\\MANY");
  ASSERT_EQ(a.index.size(), 4u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(a.index[i], b.index[i]) << i;
    store::DataRecord in_many = b.data[i];
    in_many.next = a.data[i].next;  // more records follow on its chain there
    EXPECT_EQ(a.data[i], in_many) << i;
  }
  EXPECT_EQ(a.data[1].joins[0], 2);  // B and A, joined
  EXPECT_EQ(a.data[2].joins[0], 1);
  ExpectSound();
}

// --- refusals ---------------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  const char* target;  // the name given to the copy
  std::function<void(CopyTest&)> prepare;
  CopyFailure failure;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<uint8_t> LookupWithInUse(int16_t in_use) {
  store::LookupTable t = store::NewLookupTable();
  t.in_use = in_use;
  std::vector<uint8_t> bytes(store::kLookupBytes);
  store::EncodeLookupTable(t, std::span<uint8_t, store::kLookupBytes>(bytes.data(), bytes.size()));
  return bytes;
}

class CopyRefusal : public CopyTest, public testing::WithParamInterface<RefusalCase> {
 public:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(name, bytes);
  }
  void MakeOut(int n) { MakeTarget("OUT", n); }
  void HoldOut() { held_ = HoldClaim("D:\\OUT.QDL"); }
  dos::FileLock held_;
};

TEST_P(CopyRefusal, GivesItsMessageAndWritesNothing) {
  const RefusalCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  std::set<std::string> names_before;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_ / "d")) {
    names_before.insert(e.path().string());
  }
  const auto out_before = Files("OUT");
  const auto source_before = Files("TEST");

  const store::CopyResult result = Copy(c.target, {0, 1});

  EXPECT_EQ(result.failure, c.failure);
  EXPECT_EQ(Files("OUT"), out_before);
  EXPECT_EQ(Files("TEST"), source_before);
  std::set<std::string> names_after;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_ / "d")) {
    names_after.insert(e.path().string());
  }
  EXPECT_EQ(names_after, names_before);
  EXPECT_TRUE(reporter_.operations.empty());
  ExpectSound();
}

const RefusalCase kRefusals[] = {
    {"OnlyTheIndexFile", "D:\\OUT",
     [](CopyTest& t) { static_cast<CopyRefusal&>(t).Write("OUT.QDI", {}); },
     CopyFailure::kSomeFilesMissing},
    {"LookupShort", "D:\\OUT",
     [](CopyTest& t) {
       auto& r = static_cast<CopyRefusal&>(t);
       r.MakeOut(2);
       r.Write("OUT.QDL", std::vector<uint8_t>(2047, 0xff));
     },
     CopyFailure::kLookupCorrupted},
    {"LookupOfTwoRecords", "D:\\OUT",
     [](CopyTest& t) {
       auto& r = static_cast<CopyRefusal&>(t);
       r.MakeOut(2);
       std::vector<uint8_t> two = LookupWithInUse(kNone);
       two.insert(two.end(), two.begin(), two.end());
       r.Write("OUT.QDL", two);
     },
     CopyFailure::kLookupCorrupted},
    {"LookupSaysInUse", "D:\\OUT",
     [](CopyTest& t) {
       auto& r = static_cast<CopyRefusal&>(t);
       r.MakeOut(2);
       r.Write("OUT.QDL", LookupWithInUse(store::kInUse));
     },
     CopyFailure::kInUse},
    {"ClaimedByAnotherProgram", "D:\\OUT",
     [](CopyTest& t) {
       auto& r = static_cast<CopyRefusal&>(t);
       r.MakeOut(2);
       r.HoldOut();
     },
     CopyFailure::kInUse},
    {"TheOpenDatabase", "D:\\TEST", nullptr, CopyFailure::kInUse},
    {"TheOpenDatabaseSpelledOtherwise", "d:\\.\\test", nullptr, CopyFailure::kInUse},
    {"FilesOfDifferentLengths", "D:\\OUT",
     [](CopyTest& t) {
       auto& r = static_cast<CopyRefusal&>(t);
       r.MakeOut(2);
       r.Write("OUT.QDI", std::vector<uint8_t>(3 * store::kIndexEntryBytes, 'E'));
     },
     CopyFailure::kDataCorrupted},
    {"TargetOf31999Records", "D:\\OUT",
     [](CopyTest& t) {
       auto& r = static_cast<CopyRefusal&>(t);
       r.Write("OUT.QDL", LookupWithInUse(kNone));
       r.Write("OUT.QDI", std::vector<uint8_t>(31999 * store::kIndexEntryBytes, 0));
       r.Write("OUT.QDD", std::vector<uint8_t>(31999 * store::kDataRecordBytes, 0));
     },
     CopyFailure::kTooLarge},
    {"PathThatDoesNotExist", "D:\\NOWHERE\\OUT", nullptr, CopyFailure::kFileProblem},
    {"Wildcard", "D:\\OU*", nullptr, CopyFailure::kFileProblem},
    {"WildcardInThePath", "D:\\?\\OUT", nullptr, CopyFailure::kFileProblem},
    {"DeviceName", "D:\\NUL", nullptr, CopyFailure::kFileProblem},
    {"DeviceNameAlone", "lpt1", nullptr, CopyFailure::kFileProblem},
    {"NameOfNineCharacters", "D:\\OUTSIDERS", nullptr, CopyFailure::kFileProblem},
    {"NameWithAnExtension", "D:\\OUT.X", nullptr, CopyFailure::kFileProblem},
    {"FortyFiveCharacters", "D:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEE", nullptr,
     CopyFailure::kFileProblem},
    {"Empty", "", nullptr, CopyFailure::kFileProblem},
};

INSTANTIATE_TEST_SUITE_P(Cases, CopyRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyTest, FortyFourCharactersNameATarget) {
  const std::string dirs = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD";
  std::filesystem::create_directories(root_ / "d" / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" /
                                      "DDDDDDDD");
  const std::string target = "D:\\" + dirs + "\\EEEEE";
  ASSERT_EQ(target.size(), 44u);
  ASSERT_TRUE(Copy(target, {0}).ok());
  Sound(target);
}

// --- failures part way ------------------------------------------------------------------------

#if QUILLDEX_FAULT_LAYER
TEST_F(CopyTest, FailedWritePutsAnExistingTargetBackAsItWas) {
  for (int i = 0; i < 300; ++i) Add(test_support::Numbered("K", i), 1, 1 + i % 12);
  std::vector<int16_t> slots;
  for (int16_t s = 0; s < 304; ++s) slots.push_back(s);
  // Writes of the first group's commit, of the third's journal (two groups committed: the
  // target is put back over them) and of the last LookupFile.
  for (const auto& [suffix, n] :
       {std::pair{"OUT.QDD", 2}, std::pair{"OUT.QDD", 4}, std::pair{"OUT.QDI", 1},
        std::pair{"OUT.QDJ", 5}, std::pair{"OUT.QDL", 2}, std::pair{"OUT.QDL", 6}}) {
    MakeTarget("OUT", 5, {2});
    const auto before = Files("OUT");
    auto faults = Faults();
    faults->FailNth(dos::IoOp::Write, n, dos::kDiskWrite, suffix);

    const store::CopyResult result = Copy("D:\\OUT", slots);

    EXPECT_EQ(result.failure, CopyFailure::kFileProblem) << suffix << " " << n;
    EXPECT_EQ(Files("OUT"), before) << suffix << " " << n;
    machine_->Mount('D', faults->inner());
    for (const char* ext : {".QDL", ".QDI", ".QDD"})
      std::filesystem::remove(HostFile("OUT" + std::string(ext)));
  }
  ExpectSound();
}

TEST_F(CopyTest, FullDiskRemovesANewTarget) {
  auto faults = Faults();
  faults->FillAfter(2048 + 100);  // the LookupFile fits, the records do not
  const store::CopyResult result = Copy("D:\\OUT", {0, 1, 2, 3});
  EXPECT_EQ(result.failure, CopyFailure::kFileProblem);
  EXPECT_TRUE(Files("OUT").empty());
}

// Room for one IndexEntry more: the claim and the LookupFile's rewrite overwrite it in place
// and need none, so the target comes back byte for byte, as on a real full disk.
TEST_F(CopyTest, FullDiskCutsAnExistingTargetsFilesBack) {
  MakeTarget("OUT", 5);
  const auto before = Files("OUT");
  auto faults = Faults();
  faults->FillAfter(58);
  EXPECT_EQ(Copy("D:\\OUT", {0, 1, 2, 3}).failure, CopyFailure::kFileProblem);
  EXPECT_EQ(Files("OUT"), before);
}

TEST_F(CopyTest, PowerCutAfterTheClaimLeavesTheTargetClaimedAndOtherwiseUnchanged) {
  MakeTarget("OUT", 3);
  const auto before = Files("OUT");
  auto faults = Faults();
  faults->CutAfterWrite(1, "OUT.QDL");
  EXPECT_EQ(Copy("D:\\OUT", {0, 1}).failure, CopyFailure::kFileProblem);
  ASSERT_TRUE(faults->cut());
  const auto after = Files("OUT");
  EXPECT_EQ(after.at(".QDI"), before.at(".QDI"));
  EXPECT_EQ(after.at(".QDD"), before.at(".QDD"));
  const store::LookupTable lookup = store::DecodeLookupTable(
      std::span<const uint8_t, store::kLookupBytes>(after.at(".QDL").data(), store::kLookupBytes));
  EXPECT_EQ(lookup.in_use, store::kInUse);
}
#endif

TEST_F(CopyTest, TargetIsClaimedOnDiskWhileTheCopyRuns) {
  for (bool existing : {false, true}) {
    if (existing) MakeTarget("OTHER", 2);
    const std::string name = existing ? "OTHER" : "OUT";
    int asked = 0;
    store::CopyHooks hooks;
    hooks.stop = [&] {
      ++asked;
      const std::vector<uint8_t> bytes = FileBytes(name + ".QDL");
      EXPECT_EQ(bytes.size(), store::kLookupBytes);
      if (bytes.size() == store::kLookupBytes) {
        EXPECT_EQ(store::DecodeLookupTable(
                      std::span<const uint8_t, store::kLookupBytes>(bytes.data(), bytes.size()))
                      .in_use,
                  store::kInUse);
      }
      dos::FileLock other;
      EXPECT_EQ(other.TryLockFile(*machine_, "D:\\" + name + ".QDL"), dos::kLockViolation);
      return false;
    };
    ASSERT_TRUE(Copy("D:\\" + name, {0, 1, 2}, hooks).ok());
    EXPECT_EQ(asked, 2);
    const store::DatabaseImage out = Sound("D:\\" + name);  // InUse 32767 again
    dos::FileLock after;
    EXPECT_EQ(after.TryLockFile(*machine_, "D:\\" + name + ".QDL"), dos::kOk);
  }
}

#if QUILLDEX_FAULT_LAYER
// Every fault of the sweep (tests/support/fault_sweep.h) at every n of a copy into an existing
// and into a new target: a fault is a failure with its message, never a copy said to be whole,
// and leaves the target as it was (or gone, when new) or as the copy made it; only a power cut
// may leave it part written. The figures are printed.
TEST_F(CopyTest, EveryFaultFailsTheCopyAndLeavesTheTargetAsItWasOrAsCopied) {
  ASSERT_TRUE(store::CloseDatabase(db_));
  const std::vector<int16_t> slots = {0, 1, 2, 3};
  for (const bool existing : {true, false}) {
    const std::string name = existing ? "OUT" : "NEW";
    const auto reset = [&] {
      for (const char* ext : {".QDL", ".QDI", ".QDD"})
        std::filesystem::remove(HostFile(name + ext));
      if (existing) MakeTarget(name, 5, {2});
    };
    reset();
    const auto before = Files(name);
    std::map<std::string, std::vector<uint8_t>> after;
    {
      store::Database source;
      source.dos = machine_.get();
      source.reporter = &reporter_;
      store::SetDatabaseName(source, "D:\\", "TEST");
      ASSERT_TRUE(store::OpenDatabase(source, dialog_));
      ASSERT_TRUE(store::CopyRecords(source, "D:\\" + name, slots).ok());
      ASSERT_TRUE(store::CloseDatabase(source));
      after = Files(name);
    }
    for (const test_support::Fault fault : test_support::kEveryFault) {
      int trials = 0, as_before = 0, as_after = 0, part_written = 0;
      int next_before = 0, next_after = 0, next_empty = 0, next_refused = 0;
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 500);
        reset();
        storetest::RecordingReporter reporter;
        store::Database source;
        source.dos = machine_.get();
        source.reporter = &reporter;
        store::SetDatabaseName(source, "D:\\", "TEST");
        ASSERT_TRUE(store::OpenDatabase(source, dialog_));
        auto faults = Faults();
        const test_support::FaultAt at(*faults, fault, n);
        const store::CopyResult result = store::CopyRecords(source, "D:\\" + name, slots);
        const bool fired = at.fired();
        faults->Clear();
        source.index_file.Close();
        source.data_file.Close();
        source.claim_lock.Release();
        machine_->Mount('D', faults->inner());
        if (!fired) break;
        SCOPED_TRACE(name + ", " + test_support::FaultName(fault) + " at " +
                     testing::PrintToString(n));
        ++trials;
        const auto now = Files(name);
        if (result.failure == CopyFailure::kSourceFailed) {
          EXPECT_FALSE(reporter.operations.empty()) << "a source failure not reported";
        }
        if (result.ok()) {
          EXPECT_EQ(now, after) << "a copy said whole that is not";
        } else {
          EXPECT_FALSE(store::CopyFailureMessage(result.failure).empty() &&
                       result.failure != CopyFailure::kSourceFailed);
        }
        if (now == before) {
          ++as_before;
        } else if (now == after) {
          ++as_after;
        } else {
          ++part_written;
          EXPECT_EQ(fault, test_support::Fault::kCut) << "a target left part written";
        }
        // The next start over the target: its leftover journal rolled back first. A new target
        // cut before its first commit is left a new Database without records, or some of its
        // files, which the next open refuses.
        EXPECT_NE(store::RollBackJournal(*machine_, "D:\\" + name), store::Rollback::kFailed);
        const auto next = Files(name);
        const auto without_in_use = [](std::map<std::string, std::vector<uint8_t>> files) {
          files[".QDL"] = test_support::WithoutInUse(files[".QDL"]);
          return files;
        };
        if (without_in_use(next) == without_in_use(before)) {
          ++next_before;
        } else if (without_in_use(next) == without_in_use(after)) {
          ++next_after;
        } else if (!existing && next.size() == 3 && next.at(".QDI").empty() &&
                   next.at(".QDD").empty()) {
          ++next_empty;
        } else if (!existing && next.size() < 3) {
          // Some of a new target's files and not all: the next open refuses it with its
          // question.
          store::Database target;
          target.dos = machine_.get();
          target.reporter = &reporter;
          store::SetDatabaseName(target, "D:\\", name);
          storetest::ScriptedDialog refusal;
          EXPECT_FALSE(store::OpenDatabase(target, refusal));
          EXPECT_EQ(refusal.asked, 1);
          ++next_refused;
        } else {
          ADD_FAILURE() << "after the next start's rollback, the target is neither as it was "
                           "nor as copied";
        }
      }
      std::printf(
          "transfer to %s target, %-28s trials %3d before %3d after %3d part %d; after the next "
          "start's rollback: before %3d after %3d new and empty %d refused %d\n",
          existing ? "an existing" : "a new", test_support::FaultName(fault), trials, as_before,
          as_after, part_written, next_before, next_after, next_empty, next_refused);
    }
  }
}
#endif

#if QUILLDEX_FAULT_LAYER
// A copy of 250 records into an existing target is written in groups of 100, each committed
// with its LookupFile: a cut after any write of the target leaves, once the next opener has
// rolled the target's journal back, the target as it was or with whole groups (Joins between
// groups included once both records are there), and the source as it was.
TEST_F(CopyTest, EveryCutOfALongCopyKeepsWholeGroupsInTheTarget) {
  for (int i = 4; i < 250; ++i) Add(test_support::Numbered("K", i), 1 + i % 28, 1 + i % 12);
  Join(10, {210, 120});
  Join(120, {10});
  Join(210, {10});
  ExpectSound();
  ASSERT_TRUE(store::CloseDatabase(db_));
  const auto source_before = Files("TEST");
  std::vector<int16_t> slots;
  for (int16_t s = 0; s < 250; ++s) slots.push_back(s);
  MakeTarget("OUT", 5, {2});
  const auto before = Files("OUT");

  std::set<int> records_found;
  int cuts = 0;
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 500);
    for (const char* ext : {".QDL", ".QDI", ".QDD", ".QDJ", ".QDU"})
      std::filesystem::remove(HostFile(std::string("OUT") + ext));
    MakeTarget("OUT", 5, {2});
    store::Database source;
    source.dos = machine_.get();
    source.reporter = &reporter_;
    store::SetDatabaseName(source, "D:\\", "TEST");
    ASSERT_TRUE(store::OpenDatabase(source, dialog_));
    auto faults = Faults();
    faults->CutAfterWrite(k);  // only the target is written
    const store::CopyResult result = store::CopyRecords(source, "D:\\OUT", slots);
    const bool cut = faults->cut();
    machine_->Mount('D', faults->inner());
    source.index_file.Close();
    source.data_file.Close();
    source.claim_lock.Release();
    if (!cut) {
      ASSERT_TRUE(result.ok());
      break;
    }
    SCOPED_TRACE(testing::PrintToString(k));
    ++cuts;
    EXPECT_FALSE(result.ok());
    {
      // The next program to open the target, as the main program does, rolls its journal back.
      store::Database next;
      next.dos = machine_.get();
      next.reporter = &reporter_;
      store::SetDatabaseName(next, "D:\\", "OUT");
      ASSERT_TRUE(store::OpenDatabase(next, dialog_));
      ASSERT_TRUE(store::CloseDatabase(next));
    }
    EXPECT_FALSE(HostExists("OUT.QDJ"));
    const auto now = Files("OUT");
    if (now == before) {
      records_found.insert(5);
    } else {
      const int records = static_cast<int>(Sound("D:\\OUT").index.size());
      EXPECT_TRUE(records == 105 || records == 205) << records;
      records_found.insert(records);
    }
    // The source's records as they were (its LookupFile says it is claimed).
    const auto source_now = Files("TEST");
    EXPECT_TRUE(source_now.at(".QDI") == source_before.at(".QDI") &&
                source_now.at(".QDD") == source_before.at(".QDD"));
  }
  EXPECT_EQ(records_found, (std::set<int>{5, 105, 205})) << cuts << " cuts";
  std::printf("transfer of 250 records in groups of 100: %d cut points\n", cuts);
}
#endif

TEST(CopyMessages, EachFailureHasItsText) {
  EXPECT_EQ(store::CopyFailureMessage(CopyFailure::kSomeFilesMissing),
            "FileNotFound or Access denied");
  EXPECT_EQ(store::CopyFailureMessage(CopyFailure::kLookupCorrupted),
            "ERROR - Target .QDL corrupted");
  EXPECT_EQ(store::CopyFailureMessage(CopyFailure::kInUse), "ERROR - Target .QDL is in use");
  EXPECT_EQ(store::CopyFailureMessage(CopyFailure::kDataCorrupted),
            "ERROR - Target data corrupted");
  EXPECT_EQ(store::CopyFailureMessage(CopyFailure::kTooLarge), "ERROR - Target file too large");
  EXPECT_EQ(store::CopyFailureMessage(CopyFailure::kFileProblem), "Destination file I/O problem!");
}

}  // namespace
