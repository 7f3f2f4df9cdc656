// Program execution: resolution, argument vector, working directory, errors, exit codes.
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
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
