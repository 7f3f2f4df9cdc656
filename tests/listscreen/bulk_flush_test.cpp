// The bulk commands put their work on the disk once per group of 100 records, not once per
// record: the deletion of 250 marked records and a replace over 250 records each cost the
// flushes of three commits (the journal, the IndexFile, the DataFile and the LookupFile each).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "listscreen/delete_marked.h"
#include "retrieval/replace.h"
#include "store/journal.h"
#include "tests/listscreen/ops_fixture.h"
#include "tests/support/flush_count.h"

namespace listtest {
namespace {

constexpr int kFlushesPerCommit = 4;

struct UpdateAll : retrieval::ReplaceDisplay {
  bool Interrupted() override { return false; }
  retrieval::ReplaceAnswer Ask(const retrieval::ReplaceMatch&) override {
    return retrieval::ReplaceAnswer::kUpdate;
  }
  void ShowDone(int) override {}
  void ShowUpdated(int) override {}
};

class BulkFlushTest : public OpsTest {
 protected:
  // 260 records, the Database opened again through a layer that counts flushes.
  void SetUp() override {
    OpsTest::SetUp();
    {
      store::AtomicGroup group(*db_);  // one commit for the whole fill
      AddRecords(260);
    }
    ASSERT_TRUE(store::CloseDatabase(*db_));
    drive_ = std::make_shared<test_support::FlushCountingDrive>(temp_->machine->DriveOn('D'));
    temp_->machine->Mount('D', drive_);
    ASSERT_TRUE(store::OpenDatabase(*db_, *temp_->shell));
    drive_->ResetFlushes();
  }
  std::shared_ptr<test_support::FlushCountingDrive> drive_;
};

TEST_F(BulkFlushTest, DeletingTwoHundredFiftyMarkedRecordsCommitsThreeTimes) {
  std::vector<int> positions;
  for (int p = 2; p <= 251; ++p) positions.push_back(p);
  Mark(positions);
  EXPECT_EQ(listscreen::DeleteMarkedRecords(*session_, 1, nullptr).deleted, 250);
  EXPECT_EQ(drive_->flushes(), 3 * kFlushesPerCommit);
  EXPECT_FALSE(store::JournalExists(*temp_->machine, "D:\\TEST"));
  ExpectSound();
}

TEST_F(BulkFlushTest, AReplaceOverTwoHundredFiftyRecordsCommitsThreeTimes) {
  for (int slot = 250; slot < 260; ++slot) ASSERT_TRUE(store::DeleteRecordAt(*db_, slot));
  drive_->ResetFlushes();
  retrieval::ReplaceOptions options;
  options.ask = false;
  UpdateAll display;
  EXPECT_EQ(retrieval::RunReplacement(*session_, options, "key", "kez", display).updated, 250);
  EXPECT_EQ(drive_->flushes(), 3 * kFlushesPerCommit);
  EXPECT_EQ(Read(249).index.key.Get(), "kez 249");
  ExpectSound();
}

}  // namespace
}  // namespace listtest
