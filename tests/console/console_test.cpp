/*
 * Checks console output and key input when they are pipes, a pseudo-terminal or a script. The code
 * under test runs in child processes, because it works on the process's standard descriptors and
 * may end the program. The parent then judges the child's output, its exit code and, for scripts,
 * the trace file.
 */
#include "platform/console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_files.h"

namespace {

using test_support::RunInChild;
using Child = test_support::ProcessRun;  // its exit code and what it wrote on its stdout

// Reads keys until the input ends and prints them as "ch/scan " each.
int PrintKeysUntilEnd() {
  while (std::optional<input::Key> key = console::ReadKey()) {
    std::printf("%d/%d ", key->ch, key->scan);
  }
  std::printf("end");
  return 0;
}

TEST(ConsoleCharset, RoundTripTable) {
  const struct {
    uint8_t cp437;
    const char* utf8;
  } kCases[] = {{170, "\u00AC"}, {155, "\u00A2"}, {219, "\u2588"}, {201, "\u2554"},
                {187, "\u2557"}, {205, "\u2550"}, {186, "\u2551"}, {'x', "x"}};
  for (const auto& c : kCases) {
    const std::string byte(1, static_cast<char>(c.cp437));
    EXPECT_EQ(console::Cp437ToUtf8(byte), c.utf8) << int(c.cp437);
    EXPECT_EQ(console::Utf8ToCp437(c.utf8), byte) << int(c.cp437);
  }
  // One question mark stands for each character, not each byte: these two take six bytes in UTF-8.
  EXPECT_EQ(console::Utf8ToCp437("\u20AC\u4E2D"), "??");
}

TEST(ConsoleOutput, PipedOutputIsPlainConvertedLines) {
  const Child child = RunInChild("", [] {
    console::ClearScreen();
    console::Write("\xAA ");
    console::GotoRow(3);
    console::WriteLine("\xC9\xCD\xBB");
    return 0;
  });
  // Clearing the screen and moving to row 3 leave nothing in a pipe, so both writes land on one
  // line.
  EXPECT_EQ(child.out, "\u00AC \u2554\u2550\u2557\n");
}

// StdoutIsTerminal tells a terminal from a pipe: a child with a pseudo-terminal as standard
// output says yes (and gets the screen sequences), one with a pipe says no.
TEST(ConsoleOutput, StdoutIsTerminalOnlyForATerminal) {
  // The child hands its answer back as its exit code, with 1 for a terminal.
  const Child piped = RunInChild("", [] { return console::StdoutIsTerminal() ? 1 : 0; });
  EXPECT_EQ(piped.exit_code, 0);

  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(slave, STDOUT_FILENO);
    ::close(master);
    ::close(slave);
    const bool terminal = console::StdoutIsTerminal();
    // The child leaves through _exit, which does not flush stdio buffers, so the sequences must
    // already have been written out when this call returns.
    console::ClearScreen();
    ::_exit(terminal ? 1 : 0);
  }
  ::close(slave);
  int status = 0;
  ::waitpid(pid, &status, 0);
  char buffer[64];
  // The child has ended by now; its few bytes wait in the terminal's buffer and are read from the
  // master side.
  const ssize_t n = ::read(master, buffer, sizeof buffer);
  ::close(master);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "\x1b[H\x1b[2J");
}

TEST(ConsoleKeys, PipedBytesAreKeys) {
  // A 0 byte and the next are one extended key; a line feed is Enter.
  const Child child = RunInChild(std::string("a\0;\nB\x1b", 6), PrintKeysUntilEnd);
  // Traced: "a" gives 97/30, the bytes 0 and 59 (";") together give 0/59, the line feed gives
  // 13/28, "B" gives 66/48, and Esc as the last byte is a key of its own.
  EXPECT_EQ(child.out, "97/30 0/59 13/28 66/48 27/1 end");
}

TEST(ConsoleKeys, PipedInputIsNotReadAhead) {
  const Child child = RunInChild("yn rest", [] {
    console::ReadKey();
    char rest[16];
    // A direct read bypasses any buffer in the console code. It finds "n rest" only if ReadKey
    // took the single byte "y" from the pipe.
    const ssize_t n = ::read(STDIN_FILENO, rest, sizeof rest);
    std::printf("%.*s", static_cast<int>(n > 0 ? n : 0), rest);
    return 0;
  });
  EXPECT_EQ(child.out, "n rest");
}

TEST(ConsoleKeys, KeyWaitingDoesNotLoseTheKey) {
  const Child child = RunInChild("q", [] {
    const bool before = console::KeyWaiting();
    const std::optional<input::Key> key = console::ReadKey();
    const bool after = console::KeyWaiting();  // input has ended: nothing waits
    std::printf("%d %c %d", before, key ? key->ch : '-', after);
    return 0;
  });
  EXPECT_EQ(child.out, "1 q 0");
}

class ScriptedConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("console_test");
    trace_ = (dir_ / "trace.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Runs PrintKeysUntilEnd with the script on a descriptor of its own.
  Child RunScript(const std::string& script) {
    const std::string path = (dir_ / "script.txt").string();
    std::ofstream(path) << script;
    // This text would show up as keys if the script were passed over. The variables are set inside
    // the child so that they do not reach other tests.
    return RunInChild("stdin is not read", [&] {
      const int fd = ::open(path.c_str(), O_RDONLY);
      ::setenv("QUILLDEX_SCRIPT_FD", std::to_string(fd).c_str(), 1);
      ::setenv("QUILLDEX_TRACE", trace_.c_str(), 1);
      return PrintKeysUntilEnd();
    });
  }
  std::string TraceText() { return test_support::ReadFile(trace_); }
  std::filesystem::path dir_;
  std::string trace_;
};

TEST_F(ScriptedConsole, KeysTypeAndClicksThenUsedUp) {
  const Child child = RunScript("key a\nsnap s1\ninterrupt 2\nclick 5 6\ntype b \nkey F1\n");
  EXPECT_EQ(child.exit_code, 86);
  // The snap, interrupt and click lines together yield the single entry 0/0. "end" is missing
  // because a used-up script ends the program with code 86 inside ReadKey instead of returning no
  // key.
  EXPECT_EQ(child.out, "97/30 0/0 98/48 32/57 0/59 ");  // everything shown before the end
  EXPECT_EQ(TraceText(), "EXIT 86\n");
}

TEST_F(ScriptedConsole, UnreadableScriptIsUsedUp) {
  const Child child = RunInChild("x", [&] {
    ::setenv("QUILLDEX_SCRIPT_FD", "999", 1);
    ::setenv("QUILLDEX_TRACE", trace_.c_str(), 1);
    return PrintKeysUntilEnd();
  });
  // Descriptor 999 cannot be read, and the waiting "x" on standard input is not used in its place.
  EXPECT_EQ(child.exit_code, 86);
  EXPECT_EQ(TraceText(), "EXIT 86\n");
}

}  // namespace
