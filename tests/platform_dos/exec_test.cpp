// Program execution: resolution, argument vector, working directory, errors, exit codes.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/process.h"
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
  dos_.SetEnv("SET_HERE", "caf\x82");  // "é" in the PC set
  EXPECT_EQ(dos_.GetEnv("set_here"), "caf\x82");
  ASSERT_EQ(dos_.SetCurrentDrive('D'), kOk);
  ASSERT_EQ(dos_.ChangeDirectory("WORK"), kOk);
  ASSERT_EQ(dos_.Run("C:\\BIN\\ENV", "").error, kOk);
  std::map<std::string, std::string> vars = EnvReport(ReportLines());
  EXPECT_EQ(vars["SET_HERE"], "caf\xc3\xa9");
  EXPECT_EQ(std::getenv("SET_HERE"), nullptr);  // this process's own environment is untouched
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

// The ancestors of a process are those above it: a grandchild finds this test two levels up;
// this test finds neither itself nor its child among its own.
TEST(Processes, AncestorsAreTheProcessesAbove) {
  EXPECT_TRUE(IsAncestorProcess(getppid()));
  EXPECT_FALSE(IsAncestorProcess(ProcessId()));
  EXPECT_FALSE(IsAncestorProcess(0));
  const int self = ProcessId();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) _exit(IsAncestorProcess(self) ? 0 : 1);
    int status = 0;
    if (grandchild < 0 || waitpid(grandchild, &status, 0) != grandchild) _exit(3);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
  }
  EXPECT_FALSE(IsAncestorProcess(child));  // running or not yet waited for: it is there
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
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

// A host program fed bytes on its standard input: found along the host PATH (not our own
// process's), started in the current DOS directory with the arguments as given, its exit code
// passed through; the write end of the pipe never reaches the child, or it would wait forever.
TEST_F(ExecTest, HostProgramGetsInputArgumentsAndDirectory) {
  MakeHostDir("tools");
  MakeHostDir("d/Work");
  WriteHostFile("tools/keep",
                "#!/bin/sh\n"
                "/bin/cat > \"$REPORT\"\n"
                "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$REPORT\"; done\n"
                "printf 'cwd=%s\\n' \"$(pwd)\" >> \"$REPORT\"\n"
                "exit 4\n");
  chmod(HostFile("tools/keep").c_str(), 0755);
  HostEnvironment host = Host();
  host.variables["REPORT"] = HostFile("report.txt");
  host.variables["PATH"] = HostFile("nowhere") + ":" + HostFile("tools");
  Rebuild(host);
  ASSERT_EQ(dos_.SetCurrentDrive('D'), kOk);
  ASSERT_EQ(dos_.ChangeDirectory("WORK"), kOk);
  const std::string bytes = std::string("line 1\r\n\0\xff", 10) + std::string(300000, 'x');
  const ExecResult r = dos_.RunHostWithInput({"keep", "-d office", "$HOME;x"}, bytes);
  ASSERT_EQ(r.error, kOk);
  EXPECT_EQ(r.exit_code, 4);
  const std::string report = ReadHostFile("report.txt");
  EXPECT_TRUE(report.starts_with(bytes)) << report.size() << " bytes";
  EXPECT_EQ(report.substr(std::min(bytes.size(), report.size())),
            "[-d office]\n[$HOME;x]\ncwd=" + HostFile("d/Work") + "\n");
}

TEST_F(ExecTest, HostProgramStartFailuresGiveDosErrors) {
  MakeHostDir("tools");
  WriteHostFile("tools/plain", "#!/bin/sh\nexit 0\n");  // not executable
  WriteHostFile("tools/nomagic", "no interpreter line\n");
  chmod(HostFile("tools/nomagic").c_str(), 0755);
  HostEnvironment host = Host();
  host.variables["PATH"] = HostFile("tools");
  Rebuild(host);
  struct Case {
    std::vector<std::string> argv;
    Error error;
  };
  const Case cases[] = {
      {{}, kFileNotFound},        {{""}, kFileNotFound},
      {{"none"}, kFileNotFound},  {{"cat; true"}, kFileNotFound},  // no shell reads the name
      {{"plain"}, kAccessDenied}, {{HostFile("tools")}, kAccessDenied},
      {{"nomagic"}, kBadFormat},  {{HostFile("tools/nomagic/x")}, kPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_.RunHostWithInput(c.argv, "x").error, c.error)
        << (c.argv.empty() ? "(none)" : c.argv.front());
  }
}

// A child that ends without reading its input (a pager quit at once) is no failure, and this
// process neither dies of SIGPIPE nor keeps SIGPIPE ignored afterwards; the child itself gets
// the signals as Run gives them.
TEST_F(ExecTest, HostProgramThatStopsReadingEndsCleanly) {
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  const ExecResult quit = dos_.RunHostWithInput({"/bin/true"}, std::string(4 << 20, 'x'));
  EXPECT_EQ(quit.error, kOk);
  EXPECT_EQ(quit.exit_code, 0);
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);

  ASSERT_EQ(dos_.RunHostWithInput({HostFile("home/drive_c/BIN/env")}, "").error, kOk);
  std::map<std::string, std::string> vars = EnvReport(ReportLines());
  ASSERT_TRUE(vars.contains("SigIgn"));
  EXPECT_FALSE(SignalIgnoredIn(vars["SigIgn"], SIGPIPE));
  EXPECT_FALSE(SignalIgnoredIn(vars["SigIgn"], SIGINT));
  EXPECT_EQ(vars["COMSPEC"], "C:\\QUILLDEX\\COMMAND.COM");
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
