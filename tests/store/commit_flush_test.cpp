// What durability costs the disk: an operation's writes are put on the disk at its commit
// only, with one flush each of the journal, the IndexFile, the DataFile and the LookupFile
// (the IndexFile's left out when nothing of it was written), and a bulk run costs that once per
// group of 100, however many records each group writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/joins.h"
#include "store/journal.h"
#include "tests/store/store_fixture.h"
#include "tests/support/flush_count.h"

namespace storetest {
namespace {

class CommitFlushTest : public StoreTest {
 public:
  // D:\TEST with `records` records on three chains, opened again through a layer that counts
  // flushes (files opened before it would not be seen).
  void OpenWith(int records) {
    Open();
    for (int i = 0; i < records; ++i) Add(test_support::Numbered("K", i), 1 + i % 3, 1);
    ASSERT_TRUE(store::CloseDatabase(db_));
    drive_ = std::make_shared<test_support::FlushCountingDrive>(machine_->DriveOn('D'));
    machine_->Mount('D', drive_);
    Open();
    drive_->ResetFlushes();
  }
  bool Change(int slot, int day) {
    store::Record r = Read(slot);
    r.data.topic.Set("changed");
    r.index.day = static_cast<uint8_t>(day);
    return store::ModifyRecord(db_, slot, r);
  }

  std::shared_ptr<test_support::FlushCountingDrive> drive_;
};

TEST_F(CommitFlushTest, AnOperationFlushesOnlyAtItsCommit) {
  struct Case {
    const char* name;
    std::function<bool(CommitFlushTest&)> run;
    int flushes;
  };
  const Case cases[] = {
      {"add", [](CommitFlushTest& t) { return t.Add("NEW", 2, 2) >= 0; }, 4},
      {"change", [](CommitFlushTest& t) { return t.Change(3, 1); }, 4},
      {"redate", [](CommitFlushTest& t) { return t.Change(4, 9); }, 4},
      {"delete",
       [](CommitFlushTest& t) {
         t.DeleteSlot(5);
         return true;
       },
       4},
      {"join",
       [](CommitFlushTest& t) {
         return session::JoinRecords(t.db_, 1, 2) == session::JoinResult::kJoined;
       },
       3},
  };
  OpenWith(12);
  for (const Case& c : cases) {
    drive_->ResetFlushes();
    ASSERT_TRUE(c.run(*this)) << c.name;
    EXPECT_EQ(drive_->flushes(), c.flushes) << c.name;
    EXPECT_FALSE(store::JournalExists(*machine_, "D:\\TEST")) << c.name;
  }
  EXPECT_TRUE(reporter_.operations.empty());
  ExpectSound();
}

// The journal's name is on the disk before the first record of its group reaches a file: a cut
// that kept the records but lost the name would leave nothing to undo them. Its erase, the
// commit, is on the disk before the operation returns.
TEST_F(CommitFlushTest, TheJournalsNameIsOnTheDiskBeforeTheRecordsAndOnceErased) {
  OpenWith(3);
  ASSERT_GE(Add("NEW", 2, 2), 0);
  const std::vector<std::string> events = drive_->events();
  const auto first = [&](auto is) { return std::find_if(events.begin(), events.end(), is); };
  const auto made = first([](const std::string& e) { return e == "create TEST.QDJ"; });
  const auto synced = first([](const std::string& e) { return e == "sync-dir"; });
  const auto record =
      first([](const std::string& e) { return e == "write TEST.QDI" || e == "write TEST.QDD"; });
  ASSERT_NE(made, events.end());
  ASSERT_NE(record, events.end());
  EXPECT_LT(made, synced);
  EXPECT_LT(synced, record);
  const auto erased = first([](const std::string& e) { return e == "erase TEST.QDJ"; });
  ASSERT_NE(erased, events.end());
  ASSERT_NE(erased + 1, events.end());
  EXPECT_EQ(*(erased + 1), "sync-dir");
}

// 250 adds, then 250 changes and 250 deletes, each run in one bulk group: three commits each.
TEST_F(CommitFlushTest, ABulkRunFlushesPerGroupNotPerRecord) {
  OpenWith(0);
  const auto bulk = [&](const std::function<void(int)>& each) {
    drive_->ResetFlushes();
    {
      store::AtomicGroup group(db_);
      for (int i = 0; i < 250; ++i) {
        each(i);
        EXPECT_TRUE(group.Step());
      }
    }
    return drive_->flushes();
  };
  EXPECT_EQ(bulk([&](int i) { Add(test_support::Numbered("B", i), 1 + i % 28, 1 + i % 12); }),
            3 * 4);
  EXPECT_EQ(bulk([&](int i) { ASSERT_TRUE(Change(i, 1 + (i + 5) % 28)); }), 3 * 4);
  EXPECT_EQ(bulk([&](int i) { DeleteSlot(i); }), 3 * 4);
  EXPECT_TRUE(reporter_.operations.empty());
  ExpectSound();
}

}  // namespace
}  // namespace storetest
