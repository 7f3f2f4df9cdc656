// A temporary D: drive with one Database "D:\TEST" on it, a reporter that records what the
// store reports, an open-failure dialog that answers from a script, and an ItemList.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "session/item_list.h"
#include "store/chains.h"
#include "store/check.h"
#include "store/database.h"
#include "store/reporting.h"
#include "tests/support/fault_layer.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_files.h"

namespace storetest {

struct RecordingReporter : store::FailureReporter {
  std::vector<int> operations;  // every FileError, in order
  int corruptions = 0;
  void FileError(int operation, dos::Error) override { operations.push_back(operation); }
  void Corruption() override { ++corruptions; }
};

struct ScriptedDialog : store::OpenFailureDialog {
  std::vector<store::OpenFailureAnswer> answers;  // then Cancel
  int asked = 0;
  store::OpenFailureAnswer AskOpenFailure() override {
    const std::size_t at = static_cast<std::size_t>(asked++);
    return at < answers.size() ? answers[at] : store::OpenFailureAnswer::kCancel;
  }
};

// Counts reads and writes per file through the DOS I/O hook, and can fail the n-th write (in a
// build with the fault layer only: tests/support/fault_layer.h).
struct IoCounter {
  int reads = 0;
  int writes = 0;
  int database_writes = 0;    // writes to the three files of a Database (the journal's aside)
  int fail_write_number = 0;  // 1 = the next write fails; 0 = none fails
  dos::Error fail_with = dos::kDiskWrite;
  void Reset() { reads = writes = database_writes = 0; }
};

class StoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf) {
      if (c == '/') c = '_';
    }
    // Per process as well as per test, so that two test runs at once never share a directory.
    root_ = test_support::MakeTempDir("quilldex_store", leaf);
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "d");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root_ / "d").string();
    host.working_directory = (root_ / "d").string();
    machine_ = std::make_unique<dos::Machine>(host);
#if QUILLDEX_FAULT_LAYER
    machine_->SetIoHook([this](dos::IoOp op, const std::string& path) -> dos::Error {
      if (op == dos::IoOp::Read) ++io_.reads;
      if (op == dos::IoOp::Write) {
        ++io_.writes;
        if (!path.ends_with(".QDJ")) ++io_.database_writes;
        if (io_.fail_write_number > 0 && --io_.fail_write_number == 0) return io_.fail_with;
      }
      return dos::kOk;
    });
#endif
    db_.dos = machine_.get();
    db_.reporter = &reporter_;
    store::SetDatabaseName(db_, "D:\\", "TEST");
    list_ = std::make_unique<session::ItemList>();
  }

  void TearDown() override {
    db_.index_file.Close();
    db_.data_file.Close();
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path HostFile(const std::string& name) const {
    return root_ / "d" / name;
  }

  std::vector<uint8_t> FileBytes(const std::string& name) const {
    std::ifstream in(HostFile(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(HostFile(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // What a running program holds on a Database it has claimed: the lock on its LookupFile.
  dos::FileLock HoldClaim(const std::string& dos_lookup) const {
    dos::FileLock lock;
    EXPECT_EQ(lock.TryLockFile(*machine_, dos_lookup), dos::kOk);
    return lock;
  }
  bool HostExists(const std::string& name) const {
    return std::filesystem::exists(HostFile(name));
  }

  // Opens D:\TEST (creating it when it does not exist); expects success.
  void Open() {
    ASSERT_TRUE(store::OpenDatabase(db_, dialog_));
    ASSERT_TRUE(reporter_.operations.empty());
    ASSERT_EQ(reporter_.corruptions, 0);
  }

  // Puts a new record into the CurrentRecord as the editor would.
  void Compose(const std::string& key, int day, int month, int year = 0) {
    db_.current = store::BlankRecord();
    db_.current.index.status = store::kStatusLive;
    db_.current.data.status = store::kStatusLive;
    db_.current.index.key.Set(key);
    db_.current.index.day = static_cast<uint8_t>(day);
    db_.current.index.month = static_cast<uint8_t>(month);
    db_.current.index.year = static_cast<int16_t>(year);
    db_.current.data.topic.Set("topic " + key);
  }

  int Add(const std::string& key, int day, int month, int year = 0) {
    Compose(key, day, month, year);
    const std::optional<int> slot = store::AddRecord(db_, db_.current, *list_);
    EXPECT_TRUE(slot.has_value()) << "adding " << key;
    return slot.value_or(-1);
  }

  store::Record Read(int slot) {
    store::Record record;
    EXPECT_TRUE(store::ReadRecord(db_, slot, record));
    return record;
  }

  // Makes slot the ItemList's current item (appending it if needed) and deletes it.
  void DeleteSlot(int slot) {
    int position = 0;
    for (int k = 1; k <= list_->count; ++k) {
      if (list_->Entry(k) == slot) position = k;
    }
    if (position == 0) {
      list_->Append(static_cast<int16_t>(slot));
      position = list_->count;
    }
    list_->current = position;
    EXPECT_TRUE(store::DeleteRecord(db_, *list_)) << "deleting slot " << slot;
  }

  void ExpectSound() {
    const store::DatabaseCheck check = store::CheckOpenDatabase(db_);
    ASSERT_TRUE(check.readable) << check.error;
    for (const auto& problem : check.report.problems) {
      ADD_FAILURE() << "rule " << problem.rule << ": " << problem.text;
    }
  }

  // Public so that table-driven cases can drive the fixture.
  std::filesystem::path root_;
  std::unique_ptr<dos::Machine> machine_;
  IoCounter io_;
  RecordingReporter reporter_;
  ScriptedDialog dialog_;
  store::Database db_;
  std::unique_ptr<session::ItemList> list_;
};

}  // namespace storetest
