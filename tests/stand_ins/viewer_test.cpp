// qdview with its output going to a pipe: the file's PC characters as UTF-8, no carriage
// returns, nothing after the end-of-file mark; on a terminal the same text goes to $PAGER,
// unless a script drives the session.
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/stand_ins/drive_fixture.h"

namespace {

using ViewerTest = stand_ins_test::DriveFixture;

TEST_F(ViewerTest, PrintsConvertedTextUpToEndOfFileMark) {
  Write("WORK/MYDB.LST",
        "caf\x82 \xC4\xC4\r\nline 2\r\n\x1a"
        "garbage after the mark\r\n");
  const test_support::ProcessRun run = Run("qdview", {"MYDB.LST"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "caf\u00e9 \u2500\u2500\nline 2\n");
}

TEST_F(ViewerTest, ControlBytesNeverReachTheTerminal) {
  // An escape sequence, a smiley and a bell in a file are shown as the PC's symbols.
  Write("WORK/CTRL.TXT", "\x1b[2J\x01\x07\tx\x7f\r\n");
  const test_support::ProcessRun run = Run("qdview", {"CTRL.TXT"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "\u2190[2J\u263a\u2022\tx\u2302\n");
}

TEST_F(ViewerTest, TheOutputEndsWithALineEndSoThePromptStartsItsOwn) {
  const struct {
    const char* file;
    const char* out;
  } cases[] = {
      {"ab\r\ncd", "ab\ncd\n"},  // last line unended
      {"ab\x1a", "ab\n"},        // ended by the end-of-file mark
      {"ab\r\n", "ab\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Write("WORK/E.TXT", c.file);
    EXPECT_EQ(Run("qdview", {"E.TXT"}).out, c.out) << c.file;
  }
}

TEST_F(ViewerTest, HostPathAndMissingFile) {
  Write("WORK/A.TXT", "x\r\n");
  EXPECT_EQ(Run("qdview", {Host("WORK/A.TXT")}).out, "x\n");
  const test_support::ProcessRun missing = Run("qdview", {"NONE.TXT"});
  EXPECT_EQ(missing.exit_code, 2);
}

// Runs qdview FILE in C:\WORK with a pseudo-terminal as standard output and $PAGER a script
// that keeps what it was given; with_script adds a (used-up) QUILLDEX_SCRIPT_FD. Returns what
// reached the terminal.
class PagedViewerTest : public stand_ins_test::DriveFixture {
 protected:
  std::string RunOnTerminal(const std::string& file, bool with_script) {
    const std::string pager = (root_ / "pager.sh").string();
    std::ofstream(pager) << "#!/bin/sh\ncat > \"$PAGED\"\n";
    ::chmod(pager.c_str(), 0755);
    const std::string script = (root_ / "script.txt").string();
    std::ofstream(script) << "# no keys\n";
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "openpty failed";
    const std::string program = test_support::ProgramPath("qdview");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(slave, STDOUT_FILENO);
      ::close(master);
      ::close(slave);
      ::setenv("QUILLDEX_HOME", (root_ / "home").c_str(), 1);
      ::setenv("PAGER", pager.c_str(), 1);
      ::setenv("PAGED", (root_ / "paged.txt").c_str(), 1);
      ::unsetenv("QUILLDEX_SCRIPT_FD");
      if (with_script) {
        const int fd = ::open(script.c_str(), O_RDONLY);
        ::setenv("QUILLDEX_SCRIPT_FD", std::to_string(fd).c_str(), 1);
      }
      if (::chdir(Host("WORK").c_str()) != 0) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(slave);
    std::string shown;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(master, buffer, sizeof buffer)) > 0) shown.append(buffer, n);
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
  }
  int exit_code_ = -1;
};

TEST_F(PagedViewerTest, TerminalGetsThePagerUnlessScripted) {
  Write("WORK/MYDB.LST", "caf\x82\r\n\x1a");
  EXPECT_EQ(RunOnTerminal("MYDB.LST", /*with_script=*/false), "");
  EXPECT_EQ(exit_code_, 0);
  std::ifstream paged(root_ / "paged.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(paged), {}), "caf\u00e9\n");

  std::filesystem::remove(root_ / "paged.txt");
  EXPECT_EQ(RunOnTerminal("MYDB.LST", /*with_script=*/true), "caf\u00e9\r\n");
  EXPECT_EQ(exit_code_, 0);
  EXPECT_FALSE(std::filesystem::exists(root_ / "paged.txt"));
}

}  // namespace
