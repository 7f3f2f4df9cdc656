// Power cuts at every write of each kind of operation: the drive beneath is opened afresh, the
// journal rolled back by the next open, and the Database must be sound and hold either the
// state before the operation (or group) or the state after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "platform/dos/memory_drive.h"
#include "session/item_list.h"
#include "session/joins.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/database.h"
#include "store/day_of_year.h"
#include "store/journal.h"
#include "store/read_only.h"
#include "tests/support/numbered.h"

namespace {

struct SilentReporter : store::FailureReporter {
  int failures = 0;
  void FileError(int, dos::Error) override { ++failures; }
  void Corruption() override { ++failures; }
};

struct YesDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

// What a restart finds: the records and the look-up table, InUse aside.
struct State {
  std::vector<store::IndexEntry> index;
  std::vector<store::DataRecord> data;
  store::LookupTable lookup;
  bool operator==(const State&) const = default;
};

// One program run on a drive: a Machine over it and the Database D:\TEST opened and claimed.
struct ProgramRun {
  explicit ProgramRun(std::shared_ptr<dos::Drive> drive)
      : machine(dos::HostEnvironment{}, dos::DriveTable{{'D', std::move(drive)}}) {
    db.dos = &machine;
    db.reporter = &reporter;
    store::SetDatabaseName(db, "D:\\", "TEST");
  }
  bool Open() { return store::OpenDatabase(db, dialog); }

  int Add(int n, int day, int month) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(test_support::Numbered("key ", n));
    r.index.day = static_cast<uint8_t>(day);
    r.index.month = static_cast<uint8_t>(month);
    r.data.topic.Set(test_support::Numbered("topic ", n));
    return store::AddRecord(db, r, list).value_or(-1);
  }
  bool Redate(int slot, int day, int month) {
    store::Record r;
    if (!store::ReadRecord(db, slot, r)) return false;
    r.index.day = static_cast<uint8_t>(day);
    r.index.month = static_cast<uint8_t>(month);
    return store::ModifyRecord(db, slot, r);
  }

  dos::Machine machine;
  SilentReporter reporter;
  YesDialog dialog;
  store::Database db;
  session::ItemList list;
};

State Snapshot(const std::shared_ptr<dos::Drive>& drive) {
  dos::Machine machine(dos::HostEnvironment{}, dos::DriveTable{{'D', drive}});
  const store::LoadedDatabase loaded = store::LoadDatabase(machine, "D:\\TEST");
  EXPECT_TRUE(loaded.readable) << loaded.error;
  const store::CheckReport report = store::CheckImage(loaded.image);
  for (const auto& problem : report.problems) {
    ADD_FAILURE() << "rule " << problem.rule << ": " << problem.text;
  }
  State state{loaded.image.index, loaded.image.data,
              loaded.image.lookup.value_or(store::LookupTable{})};
  state.lookup.in_use = store::kNone;
  return state;
}

// A Database of `records` records on a fresh drive, a few of them joined and one deleted,
// closed.
std::shared_ptr<dos::MemoryDrive> Seeded(int records) {
  auto drive = std::make_shared<dos::MemoryDrive>();
  ProgramRun run(drive);
  EXPECT_TRUE(run.Open());
  for (int n = 0; n < records; ++n) run.Add(n, 1 + n % 5, 1 + n % 3);
  EXPECT_EQ(session::JoinRecords(run.db, 0, 1), session::JoinResult::kJoined);
  EXPECT_EQ(session::JoinRecords(run.db, 0, 2), session::JoinResult::kJoined);
  EXPECT_TRUE(store::DeleteRecordAt(run.db, 3));
  EXPECT_TRUE(store::CloseDatabase(run.db));
  return drive;
}

#if QUILLDEX_FAULT_LAYER
std::shared_ptr<dos::MemoryDrive> Copy(const std::shared_ptr<dos::MemoryDrive>& from) {
  auto drive = std::make_shared<dos::MemoryDrive>();
  dos::Machine machine(dos::HostEnvironment{}, dos::DriveTable{{'D', from}, {'E', drive}});
  for (const char* ext : {".QDL", ".QDI", ".QDD"}) {
    dos::File in, out;
    EXPECT_EQ(in.Open(machine, std::string("D:\\TEST") + ext, 1, dos::File::Mode::Read), dos::kOk);
    std::vector<uint8_t> bytes(in.SizeInBytes().value);
    if (!bytes.empty()) {
      EXPECT_EQ(in.Read(bytes), dos::kOk);
    }
    EXPECT_EQ(out.Create(machine, std::string("E:\\TEST") + ext, 1), dos::kOk);
    if (!bytes.empty()) {
      EXPECT_EQ(out.Write(bytes), dos::kOk);
    }
  }
  return drive;
}

using Workload = std::function<void(ProgramRun&)>;

struct SweepFigures {
  int cut_points = 0;
  int rolled_back = 0;
};

// Runs the workload once whole to learn the state after it (and, for a bulk workload, after
// each of its groups), then once per write with the power cut right after that write.
SweepFigures Sweep(int records, const Workload& workload,
                   const std::vector<Workload>& groups = {}) {
  const std::shared_ptr<dos::MemoryDrive> base = Seeded(records);
  std::vector<State> allowed = {Snapshot(base)};
  {
    // The states after each whole group, then after the whole workload.
    for (std::size_t g = 1; g <= groups.size(); ++g) {
      auto drive = Copy(base);
      ProgramRun run(drive);
      EXPECT_TRUE(run.Open());
      for (std::size_t i = 0; i < g; ++i) groups[i](run);
      EXPECT_TRUE(store::CloseDatabase(run.db));
      allowed.push_back(Snapshot(drive));
    }
    auto drive = Copy(base);
    ProgramRun run(drive);
    EXPECT_TRUE(run.Open());
    workload(run);
    EXPECT_EQ(run.reporter.failures, 0);
    EXPECT_TRUE(store::CloseDatabase(run.db));
    allowed.push_back(Snapshot(drive));
  }

  SweepFigures figures;
  for (int k = 1;; ++k) {
    auto drive = Copy(base);
    auto faults = std::make_shared<dos::FaultDrive>(drive);
    {
      ProgramRun run(faults);
      EXPECT_TRUE(run.Open());
      faults->CutAfterWrite(k);
      workload(run);
    }
    if (!faults->cut()) break;  // k lies past the workload's last write
    ++figures.cut_points;
    {
      dos::Machine probe(dos::HostEnvironment{}, dos::DriveTable{{'D', drive}});
      if (store::JournalExists(probe, "D:\\TEST")) ++figures.rolled_back;
    }
    ProgramRun restart(drive);
    EXPECT_TRUE(restart.Open()) << "cut after write " << k;
    EXPECT_TRUE(store::CloseDatabase(restart.db));
    EXPECT_EQ(restart.reporter.failures, 0) << "cut after write " << k;
    const State state = Snapshot(drive);
    bool matched = false;
    for (const State& s : allowed) matched = matched || s == state;
    EXPECT_TRUE(matched) << "cut after write " << k << " left a state between two groups";
    dos::Machine probe(dos::HostEnvironment{}, dos::DriveTable{{'D', drive}});
    EXPECT_FALSE(store::JournalExists(probe, "D:\\TEST"));
  }
  return figures;
}

struct Case {
  Case(const char* n, Workload w, std::vector<Workload> g = {})
      : name(n), workload(std::move(w)), groups(std::move(g)) {}
  const char* name;
  Workload workload;
  std::vector<Workload> groups;  // the operations before the last, when there are several
};

TEST(CrashSweep, EveryCutOfASingleOperationLeavesTheStateBeforeOrAfterIt) {
  const std::vector<Case> cases{
      {"add into the freed slot", [](ProgramRun& r) { r.Add(100, 7, 7); }},
      {"add at the end onto a chain",
       [](ProgramRun& r) {
         r.Add(100, 2, 2);
         r.Add(101, 1, 1);
       },
       {[](ProgramRun& r) { r.Add(100, 2, 2); }}},
      {"change keeping the date", [](ProgramRun& r) { r.Redate(5, 1 + 5 % 5, 1 + 5 % 3); }},
      {"change of date", [](ProgramRun& r) { r.Redate(5, 9, 9); }},
      {"change of date onto a chain", [](ProgramRun& r) { r.Redate(6, 1, 1); }},
      {"delete of a joined record", [](ProgramRun& r) { store::DeleteRecordAt(r.db, 0); }},
      {"delete in the middle of a chain", [](ProgramRun& r) { store::DeleteRecordAt(r.db, 5); }},
      {"join", [](ProgramRun& r) { session::JoinRecords(r.db, 4, 6); }},
  };
  int total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SweepFigures figures = Sweep(12, c.workload, c.groups);
    EXPECT_GT(figures.cut_points, 0);
    total += figures.cut_points;
  }
  ::testing::Test::RecordProperty("cut_points", total);
  std::printf("single operations: %d cut points\n", total);
}

// A bulk run of deletes committed every `every` operations: a cut keeps whole groups.
void BulkDeleteSweep(int records, int every) {
  const auto delete_range = [](ProgramRun& r, int from, int to) {
    for (int slot = from; slot < to; ++slot) {
      if (slot != 3) store::DeleteRecordAt(r.db, slot);
    }
  };
  const Workload whole = [=](ProgramRun& r) {
    store::AtomicGroup group(r.db);
    for (int slot = 4; slot < records; ++slot) {
      store::DeleteRecordAt(r.db, slot);
      group.Step(every);
    }
  };
  std::vector<Workload> groups;
  for (int from = 4; from + every <= records; from += every) {
    groups.push_back([=](ProgramRun& r) { delete_range(r, from, from + every); });
  }
  const SweepFigures figures = Sweep(records, whole, groups);
  // Each commit's writes are cut points, however many records its group wrote.
  EXPECT_GT(figures.cut_points, static_cast<int>(groups.size()));
  ::testing::Test::RecordProperty("cut_points", figures.cut_points);
  std::printf("bulk run of %d deletes in groups of %d: %d cut points, %d rolled back\n",
              records - 4, every, figures.cut_points, figures.rolled_back);
}

TEST(CrashSweep, EveryCutOfABulkRunKeepsWholeGroups) {
  BulkDeleteSweep(24, 5);
}

// The longer sweep (CTest label "long"): a bulk run of ten groups of the size the commands use.
TEST(CrashSweep, DISABLED_LongSweepOfABulkRunInFullGroups) {
  BulkDeleteSweep(1030, store::AtomicGroup::kBulkGroup);
}

// A journal left by a cut: a reader refuses the Database until a program that claims it has
// rolled it back, and the rollback gives the state before the cut operation.
TEST(CrashSweep, AReaderRefusesALeftJournalThatTheNextClaimRollsBack) {
  const std::shared_ptr<dos::MemoryDrive> base = Seeded(8);
  const State before = Snapshot(base);
  auto faults = std::make_shared<dos::FaultDrive>(base);
  {
    ProgramRun cut(faults);
    ASSERT_TRUE(cut.Open());
    faults->CutAfterWrite(5);  // inside the delete's record writes
    store::DeleteRecordAt(cut.db, 0);
    ASSERT_TRUE(faults->cut());
  }
  ProgramRun reader(base);
  std::string problem;
  EXPECT_FALSE(store::OpenReadOnly(reader.db, &problem));
  EXPECT_NE(problem.find("cut short"), std::string::npos) << problem;
  EXPECT_EQ(store::RollBackJournal(reader.machine, "D:\\TEST"), store::Rollback::kRolledBack);
  EXPECT_EQ(store::RollBackJournal(reader.machine, "D:\\TEST"), store::Rollback::kNone);
  EXPECT_TRUE(store::OpenReadOnly(reader.db, &problem)) << problem;
  store::CloseReadOnly(reader.db);
  // Claimed as the cut program left it, and otherwise as before the delete.
  const store::LoadedDatabase after = store::LoadDatabase(reader.machine, "D:\\TEST");
  ASSERT_TRUE(after.readable) << after.error;
  EXPECT_TRUE(store::CheckImage(after.image, {.expect_closed = false}).sound());
  EXPECT_EQ(after.image.index, before.index);
  EXPECT_EQ(after.image.data, before.data);
}
#endif

// A program killed after its adds left a LookupFile from its open while the other two files
// held the new records; with a commit per operation the next start finds every record on its
// chain, and the next add links where it should.
TEST(CrashSweep, AProgramThatEndsWithoutClosingLeavesItsRecordsOnTheirChains) {
  const std::shared_ptr<dos::MemoryDrive> drive = Seeded(6);
  {
    ProgramRun killed(drive);
    ASSERT_TRUE(killed.Open());
    killed.Add(50, 4, 4);
    killed.Add(51, 4, 4);
    store::DeleteRecordAt(killed.db, 2);
    // Ends here without a close: the files and the claim's lock are let go, as at a kill.
  }
  ProgramRun next(drive);
  ASSERT_TRUE(next.Open());
  EXPECT_TRUE(next.db.claim_taken_over);
  EXPECT_GE(next.Add(52, 4, 4), 0);
  const store::DatabaseCheck open_check = store::CheckOpenDatabase(next.db);
  EXPECT_TRUE(open_check.report.sound());
  ASSERT_TRUE(store::CloseDatabase(next.db));
  const State state = Snapshot(drive);
  int on_chain = 0;
  for (int16_t s = state.lookup.chain_head[store::DayOfYear(4, 4)]; s != store::kNone;
       s = state.data[static_cast<std::size_t>(s)].next) {
    ++on_chain;
  }
  EXPECT_EQ(on_chain, 3);
}

}  // namespace
