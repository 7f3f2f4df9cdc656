/*
 * Checks that trace events are appended as lines to the file named by QUILLDEX_TRACE, that Exit
 * records and hands back its code, and that relative paths can be pinned to the start directory.
 * The fixture points the variable at a fresh temporary file before each test, and the tests
 * compare the file's whole text afterwards. Environment and current directory belong to the whole
 * process, so a test that changes them further has to put them back.
 */
#include "platform/automation/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_files.h"

namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("trace_test");
    path_ = (dir_ / "trace.txt").string();
    ::setenv("QUILLDEX_TRACE", path_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QUILLDEX_TRACE");
    std::filesystem::remove_all(dir_);
  }
  std::string Text() { return test_support::ReadFile(path_); }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(TraceTest, LinesAreAppended) {
  { std::ofstream(path_) << "EXEC X\n"; }
  automation::Trace("BEEP 440 100");
  automation::Trace("EXEC C:\\A.EXE one\r\ntwo");  // a tail cannot split an event in two
  EXPECT_EQ(automation::Exit(3), 3);
  EXPECT_EQ(Text(), "EXEC X\nBEEP 440 100\nEXEC C:\\A.EXE one  two\nEXIT 3\n");
}

TEST_F(TraceTest, UnsetTraceWritesNothing) {
  ::unsetenv("QUILLDEX_TRACE");
  automation::Trace("BEEP 1 1");
  EXPECT_EQ(automation::Exit(0), 0);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(TraceTest, RelativePathsKeepNamingTheStartDirectoryAfterChangesOfDirectory) {
  std::filesystem::create_directories(dir_ / "sub");
  const std::filesystem::path start = std::filesystem::current_path();
  ::setenv("QUILLDEX_TRACE", "sub/trace.txt", 1);
  ::setenv("QUILLDEX_SNAPSHOT_DIR", "snaps", 1);
  std::filesystem::current_path(dir_);
  // Has to run while dir_ is still current: sub/trace.txt is then pinned below dir_, and the later
  // move to / no longer affects it.
  automation::AnchorPathVariables();
  std::filesystem::current_path("/");  // as a program changes directory
  automation::Trace("BEEP 1 2");
  std::filesystem::current_path(start);
  EXPECT_EQ(std::string(std::getenv("QUILLDEX_SNAPSHOT_DIR")), (dir_ / "snaps").string());
  EXPECT_EQ(test_support::ReadFile(dir_ / "sub" / "trace.txt"), "BEEP 1 2\n");
  ::unsetenv("QUILLDEX_SNAPSHOT_DIR");
}

TEST_F(TraceTest, ScriptExhaustedEndsAt86WithoutFlushing) {
  // The block runs in a child process, so its exit does not end the test run; the line it traced
  // is read back here through the file.
  EXPECT_EXIT(
      {
        std::fputs("buffered", stdout);  // never flushed: the machine is switched off
        automation::ScriptExhausted();
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(Text(), "EXIT 86\n");
}

}  // namespace
