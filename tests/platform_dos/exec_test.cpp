// Program execution: resolution, argument vector, working directory, errors, exit codes.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/platform_dos/fixture.h"

namespace dos::testing {
namespace {

class ExecTest : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    MakeHostDir("home/drive_c/BIN");
    // Writes each argument on a line, then its working directory and COMSPEC; exits with
    // the code in EXITCODE.
    WriteHostFile("home/drive_c/BIN/report",
                  "#!/bin/sh\n"
                  "out=\"$REPORT\"\n"
                  ": > \"$out\"\n"
                  "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                  "printf 'cwd=%s\\n' \"$(pwd)\" >> \"$out\"\n"
                  "printf 'COMSPEC=%s\\n' \"$COMSPEC\" >> \"$out\"\n"
                  "exit ${EXITCODE:-0}\n");
    // Writes the environment it was started with and its line of ignored signals.
    WriteHostFile("home/drive_c/BIN/env",
                  "#!/bin/sh\n"
                  "tr '\\0' '\\n' < /proc/$$/environ > \"$REPORT\"\n"
                  "grep '^SigIgn:' /proc/$$/status >> \"$REPORT\"\n");
    chmod(HostFile("home/drive_c/BIN/env").c_str(), 0755);
    chmod(HostFile("home/drive_c/BIN/report").c_str(), 0755);
    HostEnvironment host = Host();
    host.variables["REPORT"] = HostFile("report.txt");
    host.variables["EXITCODE"] = "7";
    Rebuild(host);
  }

  std::vector<std::string> ReportLines() const {
    std::vector<std::string> lines;
    std::ifstream in(HostFile("report.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(ExecTest, RunsWithArgumentVectorWorkingDirectoryAndComspec) {
  MakeHostDir("d/Work");
  ASSERT_EQ(dos_.SetCurrentDrive('D'), kOk);
  ASSERT_EQ(dos_.ChangeDirectory("WORK"), kOk);
  const ExecResult r = dos_.Run("c:\\bin\\REPORT", "one  \"two three\" \"\" a\"b c\"d $HOME;x");
  ASSERT_EQ(r.error, kOk);
  EXPECT_EQ(r.exit_code, 7);
  const std::vector<std::string> expected = {
      HostFile("home/drive_c/BIN/report"),
      "one",
      "two three",
      "",
      "ab cd",
      "$HOME;x",  // no shell ever sees the tail
      "cwd=" + HostFile("d/Work"),
      "COMSPEC=C:\\QUILLDEX\\COMMAND.COM",
  };
  EXPECT_EQ(ReportLines(), expected);
}

TEST_F(ExecTest, StartFailuresGiveDosErrors) {
  MakeHostDir("home/drive_c/BIN/DIR.EXE");
  WriteHostFile("home/drive_c/BIN/PLAIN.EXE", "#!/bin/sh\nexit 0\n");  // not executable
  WriteHostFile("home/drive_c/BIN/NOMAGIC.EXE", "no interpreter line\n");
  chmod(HostFile("home/drive_c/BIN/NOMAGIC.EXE").c_str(), 0755);
  symlink("/nonexistent/program", HostFile("home/drive_c/BIN/DANGLING.EXE").c_str());
  struct Case {
    const char* program;
    Error error;
  };
  const Case cases[] = {
      {"C:\\BIN\\NONE.EXE", kFileNotFound},  {"C:\\NODIR\\X.EXE", kPathNotFound},
      {"C:\\BIN\\PLAIN.EXE", kAccessDenied}, {"C:\\BIN\\DIR.EXE", kAccessDenied},
      {"C:\\BIN\\NOMAGIC.EXE", kBadFormat},  {"C:\\BIN\\DANGLING.EXE", kFileNotFound},
      {"Q:\\X.EXE", kPathNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_.Run(c.program, "").error, c.error) << c.program;
}

TEST_F(ExecTest, LinkedHostProgramsRunAndExitCodesPassThrough) {
  symlink("/bin/false", HostFile("home/drive_c/BIN/FALSE.EXE").c_str());
  symlink("/bin/true", HostFile("home/drive_c/BIN/TRUE.EXE").c_str());
  EXPECT_EQ(dos_.Run("C:\\BIN\\FALSE.EXE", "").exit_code, 1);
  const ExecResult ok = dos_.Run("C:\\BIN\\TRUE.EXE", "ignored args");
  EXPECT_EQ(ok.error, kOk);
  EXPECT_EQ(ok.exit_code, 0);
}

TEST_F(ExecTest, TracesEveryStart) {
  const std::string trace = HostFile("trace.txt");
  setenv("QUILLDEX_TRACE", trace.c_str(), 1);
  dos_.Run("C:\\BIN\\REPORT", "A /B");
  dos_.Run("C:\\BIN\\MISSING.EXE", "");
  unsetenv("QUILLDEX_TRACE");
  EXPECT_EQ(ReadHostFile("trace.txt"), "EXEC C:\\BIN\\REPORT A /B\nEXEC C:\\BIN\\MISSING.EXE\n");
}

// The report of the env program: NAME=value lines of its environment, plus "SigIgn:".
std::map<std::string, std::string> EnvReport(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> vars;
  for (const std::string& line : lines) {
    if (line.starts_with("SigIgn:")) {
      vars["SigIgn"] = line.substr(line.find_first_not_of(" \t", 7));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals != std::string::npos) vars[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return vars;
}

TEST_F(ExecTest, ChildGetsHostEnvironmentWithItsDirectoryAndAbsoluteSuitePaths) {
  MakeHostDir("d/Work");
  HostEnvironment host = Host();
  host.variables["REPORT"] = HostFile("report.txt");
  host.variables["COMSPEC"] = "Z:\\SHELLS\\\xe2\x82\xac.COM";  // a euro sign: not in the PC set
  host.variables["PWD"] = "/stale";
  host.variables["QUILLDEX_HOME"] = "../home";  // relative to the start directory tmp/work
  host.variables["QUILLDEX_DRIVE_D"] = "../d";
  host.variables["QUILLDEX_DRIVE_E"] = "";
  host.variables["QUILLDEX_TRACE"] = "trace.txt";
  host.variables["OTHER"] = "a b";
  Rebuild(host);
  ASSERT_EQ(dos_.SetCurrentDrive('D'), kOk);
  ASSERT_EQ(dos_.ChangeDirectory("WORK"), kOk);
  ASSERT_EQ(dos_.Run("C:\\BIN\\ENV", "").error, kOk);
  std::map<std::string, std::string> vars = EnvReport(ReportLines());
  EXPECT_EQ(vars["COMSPEC"], "Z:\\SHELLS\\\xe2\x82\xac.COM");  // unchanged
  EXPECT_EQ(vars["PWD"], HostFile("d/Work"));
  EXPECT_EQ(vars["QUILLDEX_HOME"], HostFile("home"));
  EXPECT_EQ(vars["QUILLDEX_DRIVE_D"], HostFile("d"));
  EXPECT_EQ(vars["QUILLDEX_TRACE"], HostFile("work/trace.txt"));
  EXPECT_TRUE(vars.contains("QUILLDEX_DRIVE_E"));
  EXPECT_EQ(vars["QUILLDEX_DRIVE_E"], "");
  EXPECT_EQ(vars["OTHER"], "a b");
  EXPECT_EQ(vars["PATH"], "/usr/bin:/bin");
}

void IgnoreSignal(int) {}

bool SignalIgnoredIn(const std::string& sig_ign_hex, int sig) {
  return ((std::stoull(sig_ign_hex, nullptr, 16) >> (sig - 1)) & 1) != 0;
}

TEST_F(ExecTest, SignalsComeBackAfterTheChildAndIgnoredOnesStayIgnoredInIt) {
  struct sigaction old_int {
  }, old_quit{};
  sigaction(SIGINT, nullptr, &old_int);
  sigaction(SIGQUIT, nullptr, &old_quit);
  struct Case {
    void (*int_handler)(int);
    void (*quit_handler)(int);
    bool int_ignored_in_child, quit_ignored_in_child;
  };
  const Case cases[] = {
      {IgnoreSignal, SIG_IGN, false, true},
      {SIG_DFL, SIG_DFL, false, false},
      {SIG_IGN, IgnoreSignal, true, false},
  };
  for (const Case& c : cases) {
    signal(SIGINT, c.int_handler);
    signal(SIGQUIT, c.quit_handler);
    ASSERT_EQ(dos_.Run("C:\\BIN\\ENV", "").error, kOk);
    std::map<std::string, std::string> vars = EnvReport(ReportLines());
    ASSERT_TRUE(vars.contains("SigIgn"));
    EXPECT_EQ(SignalIgnoredIn(vars["SigIgn"], SIGINT), c.int_ignored_in_child);
    EXPECT_EQ(SignalIgnoredIn(vars["SigIgn"], SIGQUIT), c.quit_ignored_in_child);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, c.int_handler);
    sigaction(SIGQUIT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, c.quit_handler);
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

// Every descriptor the DOS layer keeps open is closed on exec; a child gets none of them.
TEST_F(ExecTest, OpenFilesAreNotInheritedByChildren) {
  const auto open_descriptors = [] {
    std::set<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      fds.insert(std::stoi(entry.path().filename().string()));
    }
    std::erase_if(fds, [](int fd) { return fcntl(fd, F_GETFD) < 0; });  // the listing's own
    return fds;
  };
  const std::set<int> before = open_descriptors();
  WriteHostFile("d/IN.TXT", "line\r\n");
  File record;
  TextFile reading, writing, appending;
  ASSERT_EQ(record.Create(dos_, "D:\\R.BIN", 4), kOk);
  ASSERT_EQ(reading.OpenRead(dos_, "D:\\IN.TXT"), kOk);
  ASSERT_EQ(writing.Create(dos_, "D:\\OUT.TXT"), kOk);
  ASSERT_EQ(appending.Append(dos_, "D:\\IN.TXT"), kOk);
  int added = 0;
  for (const int fd : open_descriptors()) {
    if (before.contains(fd)) continue;
    const int flags = fcntl(fd, F_GETFD);
    ++added;
    EXPECT_TRUE(flags & FD_CLOEXEC) << "descriptor " << fd;
  }
  EXPECT_EQ(added, 4);
}

TEST(SplitCommandTail, BlanksSeparateQuotesGroup) {
  struct Case {
    const char* tail;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  /C  SETUP.BAT X ", {"/C", "SETUP.BAT", "X"}},
      {"\"C:\\MY DIR\\X\" y", {"C:\\MY DIR\\X", "y"}},
      {"\"\"", {""}},
      {"\"open", {"open"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Machine::SplitCommandTail(c.tail), c.args) << c.tail;
}

}  // namespace
}  // namespace dos::testing
