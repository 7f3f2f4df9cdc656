// Whole-file writes as COPY and pkunzip make them: a write that fails half way leaves the old
// file as it was and no cut file behind, and a file that could not be created at all (a read-only
// file, say) is never erased. Faults come from the DOS layer's I/O hook.
#include "stand_ins/private/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if QUILLDEX_FAULT_LAYER
#include "platform/dos/fault_drive.h"
#endif
#include "stand_ins/copy_command.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::MakeTempDir("whole_file_test");
    fs::create_directories(root_ / "home" / "drive_c");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root_ / "home").string();
    host.working_directory = (root_ / "home" / "drive_c").string();
    dos_ = dos::Machine(host);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string HostFile(const std::string& name) const {
    return (root_ / "home" / "drive_c" / name).string();
  }
  void Put(const std::string& name, const std::string& bytes) const {
    test_support::WriteFile(HostFile(name), bytes);
  }

  fs::path root_;
  dos::Machine dos_{dos::HostEnvironment{}};
};

TEST_F(WholeFileTest, EveryByteOfEverySizeArrives) {
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65}, size_t{4096 + 63}, size_t{200001}}) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 + 3);
    ASSERT_EQ(stand_ins::WriteWholeFile(dos_, "C:\\OUT.DAT", bytes), dos::kOk) << size;
    const dos::Result<std::string> back = stand_ins::ReadWholeFile(dos_, "C:\\OUT.DAT");
    ASSERT_EQ(back.error, dos::kOk) << size;
    EXPECT_TRUE(back.value == bytes) << size;
  }
}

#if QUILLDEX_FAULT_LAYER
TEST_F(WholeFileTest, WriteFailingHalfWayKeepsTheOldFileAndLeavesNoCutFile) {
  Put("OLD.DAT", "the old contents");
  int writes = 0;
  dos_.SetIoHook([&writes](dos::IoOp op, const std::string&) {
    return op == dos::IoOp::Write && ++writes == 2 ? dos::kDiskWrite : dos::kOk;
  });
  EXPECT_EQ(stand_ins::WriteWholeFile(dos_, "C:\\OLD.DAT", std::string(70000, 'x')),
            dos::kDiskWrite);
  EXPECT_EQ(test_support::ReadFile(HostFile("OLD.DAT")), "the old contents");
  EXPECT_FALSE(fs::exists(HostFile("~OLD.DAT")));
}
#endif

TEST_F(WholeFileTest, ReplacedFileHoldsTheNewBytesAndNoTemporaryIsLeft) {
  Put("LONGNAME.QDI", "old");
  ASSERT_EQ(stand_ins::WriteWholeFile(dos_, "C:\\LONGNAME.QDI", "new bytes"), dos::kOk);
  EXPECT_EQ(test_support::ReadFile(HostFile("LONGNAME.QDI")), "new bytes");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(root_ / "home" / "drive_c"), fs::directory_iterator{}),
      1);
}

#if QUILLDEX_FAULT_LAYER
// COPY onto an older backup when the disk fills half way: the old backup is still whole.
TEST_F(WholeFileTest, CopyOntoAnOlderBackupOnAFullDiskKeepsIt) {
  fs::create_directories(root_ / "home" / "drive_c" / "BACK");
  Put("DB.QDI", std::string(5000, 'n'));
  Put("BACK/DB.QDI", "the older backup");
  auto faults = std::make_shared<dos::FaultDrive>(dos_.DriveOn('C'));
  dos_.Mount('C', faults);
  faults->FillAfter(1000);
  const stand_ins::CopyOutcome outcome =
      stand_ins::CopyCommand(dos_, nullptr, "C:\\DB.QDI C:\\BACK\\DB.QDI");
  EXPECT_EQ(outcome.error, dos::kDiskWrite);
  EXPECT_EQ(outcome.files_copied, 0);
  EXPECT_EQ(test_support::ReadFile(HostFile("BACK/DB.QDI")), "the older backup");
  EXPECT_FALSE(fs::exists(HostFile("BACK/~DB.QDI")));
}

TEST_F(WholeFileTest, FileThatCannotBeCreatedIsLeftAlone) {
  Put("KEEP.DAT", "precious");
  dos_.SetIoHook([](dos::IoOp op, const std::string&) {
    return op == dos::IoOp::Create ? dos::kAccessDenied : dos::kOk;  // as for a read-only file
  });
  EXPECT_EQ(stand_ins::WriteWholeFile(dos_, "C:\\KEEP.DAT", "new"), dos::kAccessDenied);
  EXPECT_EQ(test_support::ReadFile(HostFile("KEEP.DAT")), "precious");
}
#endif

}  // namespace
