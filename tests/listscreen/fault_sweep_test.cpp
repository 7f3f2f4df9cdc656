// The session's commands that write several records under every fault of the sweep
// (tests/support/fault_sweep.h), at every n: a join (two records) and the deletion of marked
// records (a bulk command). Each fault is reported through the session's reporter with its
// operation number, never passed off as success; the files are then the state before, the
// state after, or part written (counted). The next start rolls the journal beside them back,
// and then every trial must be the state before or the state after.
#include "tests/support/fault_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "listscreen/delete_marked.h"
#include "platform/dos/fault_drive.h"
#include "session/joins.h"
#include "store/journal.h"
#include "tests/listscreen/ops_fixture.h"
#include "tests/support/temp_files.h"

namespace listtest {
namespace {

struct Command {
  const char* name;
  std::function<bool(session::Session& s)> run;  // true: it says it succeeded
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"join",
       [](session::Session& s) {
         return session::JoinRecords(s.db, 1, 4) == session::JoinResult::kJoined;
       }},
      {"delete marked",
       [](session::Session& s) {
         return listscreen::DeleteMarkedRecords(s, 1, nullptr).deleted == 4;
       }},
  };
  return commands;
}

class SessionFaultSweep : public OpsTest {
 protected:
  // A new session over eight records, items 2, 3, 5 and 6 marked, and the Database opened
  // again through a fault layer (files opened before it would not see it); no fault set yet.
  std::shared_ptr<dos::FaultDrive> Fresh() {
    TearDown();
    SetUp();
    AddRecords(8);
    Mark({2, 3, 5, 6});
    EXPECT_TRUE(store::CloseDatabase(*db_));
    auto faults = std::make_shared<dos::FaultDrive>(temp_->machine->DriveOn('D'));
    temp_->machine->Mount('D', faults);
    EXPECT_TRUE(store::OpenDatabase(*db_, *temp_->shell));
    return faults;
  }
  std::string Files() const {
    std::string bytes;
    for (const char* name : {"TEST.QDL", "TEST.QDI", "TEST.QDD"}) {
      bytes += test_support::ReadFile(temp_->root / "d" / name);
    }
    return bytes;
  }
};

TEST_F(SessionFaultSweep, EveryFaultIsReportedWithItsOperationAndNeverPassedOffAsSuccess) {
  for (const Command& command : Commands()) {
    Fresh();
    ASSERT_TRUE(command.run(*session_)) << command.name;
    ASSERT_TRUE(reporter_->operations.empty());
    const std::string after = Files();
    for (const test_support::Fault fault : test_support::kEveryFault) {
      int trials = 0, reported = 0, before_state = 0, after_state = 0, part_written = 0;
      int next_before = 0, next_after = 0;
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 500);
        const std::shared_ptr<dos::FaultDrive> faults = Fresh();
        const std::string before = Files();
        const test_support::FaultAt at(*faults, fault, n);
        const bool succeeded = command.run(*session_);
        temp_->machine->Mount('D', faults->inner());
        if (!at.fired()) break;
        SCOPED_TRACE(std::string(command.name) + ", " + test_support::FaultName(fault) + " at " +
                     testing::PrintToString(n));
        ++trials;
        const bool was_reported = !reporter_->operations.empty() || reporter_->corruptions > 0;
        if (was_reported) {
          ++reported;
          EXPECT_FALSE(succeeded) << "a reported failure the command called success";
        }
        const std::string now = Files();
        if (fault != test_support::Fault::kCut && !was_reported) {
          EXPECT_TRUE(succeeded && (now == before || now == after))
              << "a fault that changed the files without a report";
        }
        if (now == before) {
          ++before_state;
        } else if (now == after) {
          ++after_state;
        } else {
          ++part_written;
          EXPECT_TRUE(was_reported || fault == test_support::Fault::kCut);
        }
        // The next start: the leftover journal rolled back before anything is read.
        EXPECT_NE(store::RollBackJournal(*temp_->machine, "D:\\TEST"), store::Rollback::kFailed);
        const std::string next = Files();
        if (next == before) {
          ++next_before;
        } else if (next == after) {
          ++next_after;
        } else {
          ADD_FAILURE() << "after the next start's rollback, neither the state before nor after";
        }
      }
      std::printf(
          "%-14s %-28s trials %3d reported %3d before %3d after %3d part written %d; after the "
          "next start's rollback: before %3d after %3d\n",
          command.name, test_support::FaultName(fault), trials, reported, before_state, after_state,
          part_written, next_before, next_after);
    }
  }
}

}  // namespace
}  // namespace listtest
