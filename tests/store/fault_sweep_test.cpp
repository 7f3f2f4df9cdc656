// Every record operation of the store under every fault the disk can give it, one at a time
// (tests/support/fault_sweep.h): the n-th file call failing (for every n the operation makes),
// the n-th write landing only in part, the disk full from the n-th write on, and the power cut
// after the n-th write. Each fault but the cut must be reported, never passed off as success;
// what the three files then hold is what the next start finds (the program ends at the report,
// leaving the LookupFile of its open on disk), and the sweep sorts it into the state before,
// the state after (a fault that made nothing fail: a full disk under writes in place), or a
// part-written state, which the checker may find unsound.
//
// The sweep prints its figures. A part-written state follows only a reported fault or a cut,
// and the journal beside the files undoes it: each trial is judged once more as the next start
// finds it, after the rollback, and there it must be the state before or the state after.
#include "tests/support/fault_sweep.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/fault_drive.h"
#include "store/check.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store_fixture.h"
#include "tests/support/lookup_fields.h"

namespace storetest {
namespace {

using test_support::Fault;

struct Outcomes {
  int trials = 0;
  int reported = 0;
  int before = 0;
  int after = 0;
  int part_written = 0;  // neither: every one after a report or a cut
  int unsound = 0;       // of those, the checker refuses
  int silent = 0;        // a fault that fired without a report: must stay 0
  // The same trials once the next start has rolled the leftover journal back: every one must
  // be the state before or the state after.
  int next_before = 0;
  int next_between = 0;  // after the first of two operations
  int next_after = 0;
  int next_bad = 0;  // neither, or refused by the checker: must stay 0
};

using test_support::WithoutInUse;

struct Files {
  std::vector<uint8_t> lookup, index, data;
  bool operator==(const Files&) const = default;
};

// An operation of the workload on an open Database of six records (slots 1 to 6, two per
// date, slot 3 deleted so that the free list is in use): true when it says it succeeded.
struct Operation {
  using Run = std::function<bool(store::Database& db, session::ItemList& list)>;
  const char* name;
  Run run;
  // For a workload of two operations, the first alone: a fault in the second leaves its state.
  Run first = nullptr;
};

store::Record Composed(const std::string& key, int day, int month) {
  store::Record record = store::BlankRecord();
  record.index.status = store::kStatusLive;
  record.data.status = store::kStatusLive;
  record.index.key.Set(key);
  record.index.day = static_cast<uint8_t>(day);
  record.index.month = static_cast<uint8_t>(month);
  record.data.topic.Set("topic " + key);
  return record;
}

bool Modify(store::Database& db, int slot, const std::function<void(store::Record&)>& change) {
  store::Record record;
  if (!store::ReadRecord(db, slot, record)) return false;
  change(record);
  return store::ModifyRecord(db, slot, record);
}

bool DeleteAt(store::Database& db, session::ItemList& list, int slot) {
  list.Append(static_cast<int16_t>(slot));
  list.current = list.count;
  return store::DeleteRecord(db, list);
}

const std::vector<Operation>& Workload() {
  static const std::vector<Operation> operations = {
      {"add",
       [](store::Database& db,
          session::ItemList& list) {  // into the freed slot
         store::Record record = Composed("NEW", 2, 2);
         return store::AddRecord(db, record, list).has_value();
       }},
      {"add twice",
       [](store::Database& db,
          session::ItemList& list) {  // the second past the end
         store::Record first = Composed("NEW1", 2, 2);
         store::Record second = Composed("NEW2", 1, 1);
         return store::AddRecord(db, first, list).has_value() &&
                store::AddRecord(db, second, list).has_value();
       },
       [](store::Database& db, session::ItemList& list) {
         store::Record first = Composed("NEW1", 2, 2);
         return store::AddRecord(db, first, list).has_value();
       }},
      {"modify",
       [](store::Database& db, session::ItemList&) {
         return Modify(db, 2, [](store::Record& r) { r.data.topic.Set("changed"); });
       }},
      {"redate",
       [](store::Database& db, session::ItemList&) {
         return Modify(db, 4, [](store::Record& r) {
           r.index.day = 9;
           r.index.month = 9;
         });
       }},
      {"delete",
       [](store::Database& db, session::ItemList& list) { return DeleteAt(db, list, 5); }},
      {"close", [](store::Database& db, session::ItemList&) { return store::CloseDatabase(db); }},
  };
  return operations;
}

class FaultSweepTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open();
    const int dates[6][2] = {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}};
    for (int k = 0; k < 6; ++k) {
      Add(test_support::Numbered("K", k + 1), dates[k][0], dates[k][1]);
    }
    DeleteSlot(3);
    ASSERT_TRUE(store::CloseDatabase(db_));
    start_ = Snapshot();
  }

  Files Snapshot() const {
    return {FileBytes("TEST.QDL"), FileBytes("TEST.QDI"), FileBytes("TEST.QDD")};
  }
  void PutBack(const Files& files) const {
    std::filesystem::remove(HostFile("TEST.QDJ"));
    WriteFileBytes("TEST.QDL", files.lookup);
    WriteFileBytes("TEST.QDI", files.index);
    WriteFileBytes("TEST.QDD", files.data);
  }

  // What the next start finds: the files as they are, the LookupFile of a program that ended
  // at its report (still claimed) or closed.
  bool SoundOnDisk() {
    const store::LoadedDatabase loaded = store::LoadDatabase(*machine_, "D:\\TEST");
    if (!loaded.readable) return false;
    return store::CheckImage(loaded.image, {.expect_closed = false}).sound();
  }

  // Opens D:\TEST as a program of the suite opens it, reporting to reporter.
  void OpenAsAProgram(store::Database& db, RecordingReporter& reporter) {
    db.dos = machine_.get();
    db.reporter = &reporter;
    store::SetDatabaseName(db, "D:\\", "TEST");
    EXPECT_TRUE(store::OpenDatabase(db, dialog_));
  }
  // Ends as the program ends at a fatal report: nothing is closed, the claim goes with the
  // process.
  static void EndWithoutClosing(store::Database& db) {
    db.index_file.Close();
    db.data_file.Close();
    db.claim_lock.Release();
  }

  // The files as run leaves them, without a fault, from the Database as it was at the start.
  Files Unfaulted(const Operation::Run& run, const char* name) {
    PutBack(start_);
    RecordingReporter reporter;
    store::Database db;
    OpenAsAProgram(db, reporter);
    session::ItemList list;
    EXPECT_TRUE(run(db, list)) << name;
    EXPECT_TRUE(reporter.operations.empty());
    EndWithoutClosing(db);
    return Snapshot();
  }

  // One trial: the operation run on the Database as it was at the start, with the fault at n.
  // False when the fault never fired (n lies past the operation's last call or write).
  bool Trial(const Operation& operation, Fault fault, int n, const Files& after,
             const std::optional<Files>& between, Outcomes& outcomes) {
    PutBack(start_);
    auto faults = std::make_shared<dos::FaultDrive>(machine_->DriveOn('D'));
    machine_->Mount('D', faults);
    RecordingReporter reporter;
    store::Database db;
    OpenAsAProgram(db, reporter);
    session::ItemList list;

    const test_support::FaultAt at(*faults, fault, n);

    const bool succeeded = operation.run(db, list);
    const bool fired = at.fired();
    faults->Clear();
    EndWithoutClosing(db);
    db.directory_guard.Release();
    machine_->Mount('D', faults->inner());
    if (!fired) return false;

    SCOPED_TRACE(std::string(operation.name) + ", " + test_support::FaultName(fault) +
                 ", n = " + testing::PrintToString(n));
    ++outcomes.trials;
    // A power cut ends the program where it stands: nothing is reported, the files are judged.
    const bool reported =
        fault == Fault::kCut || !reporter.operations.empty() || reporter.corruptions > 0;
    if (reported && fault != Fault::kCut) {
      ++outcomes.reported;
      EXPECT_FALSE(succeeded) << "a reported failure that the operation called success";
      for (const int op : reporter.operations) {
        EXPECT_FALSE(store::op::Continues(op)) << "operation " << op;
      }
    }
    const Files now = Snapshot();
    const bool sound = SoundOnDisk();
    const bool as_before = now.index == start_.index && now.data == start_.data &&
                           WithoutInUse(now.lookup) == WithoutInUse(start_.lookup);
    const bool as_after = now.index == after.index && now.data == after.data &&
                          WithoutInUse(now.lookup) == WithoutInUse(after.lookup);
    if (!reported && (!succeeded || !(as_before || as_after))) {
      ++outcomes.silent;
      ADD_FAILURE() << "a fault that changed the files without a report";
    } else if (as_before) {
      ++outcomes.before;
    } else if (as_after) {
      ++outcomes.after;
    } else {
      ++outcomes.part_written;
      if (!sound) ++outcomes.unsound;
    }

    // The next start: the leftover journal rolled back before anything is read.
    EXPECT_NE(store::RollBackJournal(*machine_, "D:\\TEST"), store::Rollback::kFailed);
    const Files next = Snapshot();
    const auto is = [&next](const Files& state) {
      return next.index == state.index && next.data == state.data &&
             WithoutInUse(next.lookup) == WithoutInUse(state.lookup);
    };
    const bool next_sound = SoundOnDisk();
    if (next_sound && is(start_)) {
      ++outcomes.next_before;
    } else if (next_sound && is(after)) {
      ++outcomes.next_after;
    } else if (next_sound && between && is(*between)) {
      ++outcomes.next_between;
    } else {
      ++outcomes.next_bad;
      ADD_FAILURE() << "after the next start's rollback, neither the state before nor after";
    }
    return true;
  }

  Files start_;
};

TEST_F(FaultSweepTest, EveryFaultInEveryOperationIsReportedAndNeverPassedOffAsSuccess) {
  std::map<std::string, Outcomes> figures;
  for (const Operation& operation : Workload()) {
    // The operation without a fault: what the state after looks like on disk.
    const Files after = Unfaulted(operation.run, operation.name);
    std::optional<Files> between;
    if (operation.first) between = Unfaulted(operation.first, operation.name);
    for (const Fault fault : test_support::kEveryFault) {
      Outcomes& outcomes =
          figures[std::string(operation.name) + ": " + test_support::FaultName(fault)];
      for (int n = 1; Trial(operation, fault, n, after, between, outcomes); ++n) {
        ASSERT_LT(n, 500);
      }
    }
  }
  for (const auto& [name, o] : figures) {
    std::printf(
        "%-40s trials %3d reported %3d before %3d after %3d part written %3d (unsound %3d) "
        "silent %d; after the next start's rollback: before %3d between %3d after %3d bad %d\n",
        name.c_str(), o.trials, o.reported, o.before, o.after, o.part_written, o.unsound, o.silent,
        o.next_before, o.next_between, o.next_after, o.next_bad);
  }
}

}  // namespace
}  // namespace storetest
