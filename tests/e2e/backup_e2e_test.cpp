// The backup through the real launcher, qdmain, command interpreter and archiver: the
// compressed backup handed to the suite's QDZIPBAK.BAT while the launcher runs from another
// directory, and the plain copies made by the command interpreter itself.
#include <sstream>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// File, Backup, the path field emptied and D:\BACK typed, then the questions' answers.
std::string BackupTo(const std::string& answers) {
  return "key F\nkey B\nkey Home\nkey Ctrl-Y\ntype D:\\BACK\nkey Enter\n" + answers;
}

class BackupE2e : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    MakeDatabase("D:\\TEST", {{"Topic one", "KEY1", 1, 2, 1990, "", ""},
                              {"Topic two", "KEY2", 0, 0, 0, "", ""}});
    fs::create_directories(root_ / "d" / "BACK");
    for (const char* extension : {".QDL", ".QDI", ".QDD"}) {
      before_[extension] = Read(std::string("d/TEST") + extension);
    }
  }
  ProcessRun Unzip(const std::vector<std::string>& args) {
    return test_support::RunProgram("/usr/bin/unzip", args, {.cwd = root_.string()});
  }
  void ExpectSoundAndClosed() {
    const store::DatabaseCheck check = store::CheckDatabase(*Machine(), "D:\\TEST");
    EXPECT_TRUE(check.readable) << check.error;
    EXPECT_TRUE(check.report.sound());
  }
  std::map<std::string, std::string> before_;
};

TEST_F(BackupE2e, CompressedBackupArchiveHoldsTheThreeFilesByteForByte) {
  if (!fs::exists("/usr/bin/unzip")) GTEST_SKIP() << "no unzip";
  // Compressed: Yes; the disk: Yes; the launcher's pause; the free space report; eXit.
  const ProcessRun run =
      Run("quilldex", {"D:\\TEST", "/A"}, BackupTo("key Y\nkey Y\nkey Enter\nkey Enter\nkey X\n"));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  const std::string archive = (root_ / "d" / "BACK" / "TEST.ZBK").string();
  ASSERT_TRUE(fs::exists(archive)) << run.out;
  // The batch file was found in the suite's directory although the launcher ran in D:\.
  EXPECT_NE(Read("trace").find("/C C:\\QUILLDEX\\QDZIPBAK.BAT D:\\BACK\\TEST.ZBK D:\\TEST\n"),
            std::string::npos)
      << Read("trace");
  const ProcessRun listed = Unzip({"-l", archive});
  EXPECT_EQ(listed.exit_code, 0);
  for (const char* name : {"TEST.QDL", "TEST.QDI", "TEST.QDD"}) {
    EXPECT_NE(listed.out.find(name), std::string::npos) << listed.out;
  }
  EXPECT_EQ(Unzip({"-tq", archive}).exit_code, 0);
  for (const auto& [extension, bytes] : before_) {
    EXPECT_EQ(Unzip({"-p", archive, "TEST" + extension}).out, bytes) << extension;
  }
  // The restart showed the free space report and the Database was closed at eXit.
  EXPECT_FALSE(Exists("d/TEST.TMP"));
  ExpectSoundAndClosed();
}

TEST_F(BackupE2e, PlainCopiesAreMadeByTheCommandInterpreter) {
  // Compressed: No; the disk: Yes; the pause after the copies; the free space report; eXit.
  const ProcessRun run =
      Run("quilldex", {"D:\\TEST", "/A"}, BackupTo("key N\nkey Y\nkey Enter\nkey Enter\nkey X\n"));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  for (const auto& [extension, bytes] : before_) {
    EXPECT_EQ(Read("d/BACK/TEST" + extension), bytes) << extension;
  }
  // The command interpreter run five times, in this order.
  std::string commands;
  std::istringstream trace(Read("trace"));
  for (std::string line; std::getline(trace, line);) {
    if (line.starts_with("EXEC C:\\QUILLDEX\\COMMAND.COM ")) commands += line.substr(29) + "\n";
  }
  EXPECT_EQ(commands,
            "/C echo Copying to backup directory ..........\n"
            "/C copy D:\\TEST.QDI D:\\BACK\\TEST.QDI\n"
            "/C copy D:\\TEST.QDD D:\\BACK\\TEST.QDD\n"
            "/C copy D:\\TEST.QDL D:\\BACK\\TEST.QDL\n"
            "/C pause\n");
  EXPECT_NE(run.out.find("Copying to backup directory"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Press any key to continue . . ."), std::string::npos) << run.out;
  ExpectSoundAndClosed();
}

// A backup directory whose host name holds a blank: the copies land in it whole, and nothing
// is written beside it under the name's first word.
TEST_F(BackupE2e, PlainCopiesReachADirectoryWithABlankInItsName) {
  fs::create_directories(root_ / "d" / "MY BACK");
  const ProcessRun run = Run("quilldex", {"D:\\TEST", "/A"},
                             "key F\nkey B\nkey Home\nkey Ctrl-Y\ntype D:\\MY BACK\nkey Enter\n"
                             "key N\nkey Y\nkey Enter\nkey Enter\nkey X\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  for (const auto& [extension, bytes] : before_) {
    EXPECT_EQ(Read("d/MY BACK/TEST" + extension), bytes) << extension;
  }
  EXPECT_FALSE(fs::exists(root_ / "d" / "MY"));
  EXPECT_EQ(run.out.find("Too many parameters"), std::string::npos) << run.out;
  ExpectSoundAndClosed();
}

}  // namespace
}  // namespace e2e
