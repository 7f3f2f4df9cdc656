// The keyboard on a real terminal (a pseudo-terminal here): keys are read raw and without
// echo, escape sequences become extended keys, and the terminal's mode comes back after each
// read and when a signal ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console/console.h"

namespace {

bool IsRaw(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO)) == 0;
}

bool IsCooked(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    termios mode{};
    ASSERT_EQ(tcgetattr(slave_, &mode), 0);
    mode.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &mode), 0);
    ASSERT_EQ(pipe(report_), 0);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_[0], report_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  // Starts body in a child whose standard input is the terminal; what it prints arrives on
  // the report pipe.
  template <class Body>
  void Start(Body body) {
    pid_ = fork();
    if (pid_ == 0) {
      dup2(slave_, STDIN_FILENO);
      dup2(report_[1], STDOUT_FILENO);
      close(master_);
      close(slave_);
      close(report_[0]);
      close(report_[1]);
      body();
      std::fflush(stdout);
      _exit(0);
    }
    close(report_[1]);
    report_[1] = -1;
  }

  termios Mode() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode;
  }
  // Waits (boundedly) until the child has put the terminal into raw mode for a read.
  bool WaitForRawMode() const {
    for (int i = 0; i < 1000; ++i) {
      if (IsRaw(Mode())) return true;
      poll(nullptr, 0, 10);
    }
    return false;
  }
  void Type(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Report() {
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(report_[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }
  // The child's report of one key ("ch/scan mode "), read byte by byte.
  std::string NextKeyReport() {
    std::string out;
    int blanks = 0;
    char c;
    while (blanks < 2 && read(report_[0], &c, 1) == 1) {
      out += c;
      if (c == ' ') ++blanks;
    }
    return out;
  }
  // Types one key once the child waits for it, and gives the child's report of it.
  std::string Press(const std::string& bytes) {
    if (!WaitForRawMode()) return "no read";
    Type(bytes);
    return NextKeyReport();
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  // What the terminal echoed: nothing, as the keys were read without echo.
  std::string Echoed() const {
    std::string out;
    char buffer[256];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, n);
    }
    return out;
  }

  int master_ = -1, slave_ = -1;
  int report_[2] = {-1, -1};
  pid_t pid_ = -1;
};

void PrintKeys(int count) {
  for (int i = 0; i < count; ++i) {
    const std::optional<input::Key> key = console::ReadKey();
    if (!key) break;
    std::printf("%d/%d ", key->ch, key->scan);
    std::fflush(stdout);
    termios mode{};
    tcgetattr(STDIN_FILENO, &mode);
    std::printf("%s ", IsCooked(mode) ? "cooked" : "raw");
  }
}

TEST_F(TerminalTest, KeysAreReadRawAndTheModeComesBackAfterEachRead) {
  Start([] { PrintKeys(4); });
  EXPECT_EQ(Press("\x1b[A"), "0/72 cooked ");
  EXPECT_EQ(Press("\xc3\xa9"), "130/0 cooked ");  // e acute
  EXPECT_EQ(Press("\x1b"), "27/1 cooked ");       // a lone Esc, decided after the short wait
  EXPECT_EQ(Press("\r"), "13/28 cooked ");
  EXPECT_TRUE(WIFEXITED(Wait()));
  EXPECT_TRUE(IsCooked(Mode()));
  EXPECT_EQ(Echoed(), "");
}

TEST_F(TerminalTest, SignalEndingTheProgramRestoresTheMode) {
  Start([] { PrintKeys(1); });
  ASSERT_TRUE(WaitForRawMode());
  kill(pid_, SIGTERM);
  const int status = Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);  // still ends the program, as the signal would
  EXPECT_TRUE(IsCooked(Mode()));
}

// Ctrl-Z at a key prompt, under a stand-in for an interactive shell: a session on the
// terminal whose foreground job is the reading program. While it is stopped the terminal is
// back in the shell's mode; continued, the read goes on raw.
TEST_F(TerminalTest, StoppedByCtrlZTheProgramGivesTheModeBackAndTakesItUpAgain) {
  int status_pipe[2], control_pipe[2];
  ASSERT_EQ(pipe(status_pipe), 0);
  ASSERT_EQ(pipe(control_pipe), 0);
  pid_ = fork();
  if (pid_ == 0) {  // the shell
    close(master_);
    close(report_[0]);
    close(status_pipe[0]);
    close(control_pipe[1]);
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    int go[2];
    if (pipe(go) != 0) _exit(1);
    const pid_t job = fork();
    if (job == 0) {  // the job: waits until it is in the foreground, then reads one key
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 1) _exit(1);
      dup2(slave_, STDIN_FILENO);
      dup2(report_[1], STDOUT_FILENO);
      PrintKeys(1);
      std::fflush(stdout);
      _exit(0);
    }
    setpgid(job, job);
    tcsetpgrp(slave_, job);
    [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
    int status = 0;
    while (waitpid(job, &status, WUNTRACED) == job) {
      if (WIFSTOPPED(status)) {
        n = write(status_pipe[1], "S", 1);
        char c;
        if (read(control_pipe[0], &c, 1) != 1) break;
        kill(job, SIGCONT);
        continue;
      }
      n = write(status_pipe[1], WIFEXITED(status) ? "E" : "K", 1);
      break;
    }
    _exit(0);
  }
  close(report_[1]);
  report_[1] = -1;
  close(status_pipe[1]);
  close(control_pipe[0]);
  // The shell's next word; '?' when it has nothing to say within a generous while.
  const auto shell_says = [&status_pipe] {
    pollfd p{status_pipe[0], POLLIN, 0};
    char c = '?';
    if (poll(&p, 1, 10'000) != 1 || read(status_pipe[0], &c, 1) != 1) return '?';
    return c;
  };
  ASSERT_TRUE(WaitForRawMode());
  Type("\x1a");  // Ctrl-Z
  ASSERT_EQ(shell_says(), 'S');
  EXPECT_TRUE(IsCooked(Mode()));
  ASSERT_EQ(write(control_pipe[1], "c", 1), 1);
  EXPECT_EQ(Press("x"), "120/45 cooked ");
  EXPECT_EQ(shell_says(), 'E');
  Wait();
  close(status_pipe[0]);
  close(control_pipe[1]);
}

}  // namespace
