// The launcher run as a program against stub programs (shell scripts standing in for QDMain,
// the command interpreter and a record's program) on a temporary drive D:.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "launcher/nesting.h"
#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "tests/support/child_process.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string log;    // what the stubs wrote: one line per start
  std::string trace;  // QUILLDEX_TRACE
};

// A stub that logs "NAME <its directory> | <its arguments>" and then runs the snippet file
// for its n-th start, if the test wrote one.
std::string StubScript(const std::string& name) {
  return "#!/bin/sh\n"
         "echo \"" +
         name +
         " $(basename \"$(pwd)\") | $*\" >> \"$STUB_LOG\"\n"
         "n=$(grep -c '^" +
         name +
         " ' \"$STUB_LOG\")\n"
         "if [ -f \"$STUB_DIR/" +
         name + ".$n\" ]; then . \"$STUB_DIR/" + name +
         ".$n\"; fi\n"
         "exit 0\n";
}

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = test_support::ProgramPath("quilldex");
    root_ = test_support::MakeTempDir("launcher_run");
    for (const char* dir : {"home", "d/WORK", "d/BIN", "d/TOOLS", "stub"}) {
      fs::create_directories(root_ / dir);
    }
    WriteStub("d/BIN/QDMAIN.EXE", "QDMAIN");
    WriteStub("d/BIN/COMMAND.COM", "COMMAND");
    WriteStub("d/TOOLS/EDIT.EXE", "EDIT");
    Write("d/TOOLS/SETUP.BAT", "@echo off\r\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& relative, const std::string& bytes) {
    test_support::WriteFile(root_ / relative, bytes);
  }
  void WriteStub(const std::string& relative, const std::string& name) {
    Write(relative, StubScript(name));
    fs::permissions(root_ / relative, fs::perms::owner_all);
  }
  // What stub `name` does at its n-th start (a shell snippet, run in its directory).
  void OnStart(const std::string& name, int n, const std::string& snippet) {
    Write("stub/" + name + test_support::Numbered(".", n), snippet);
  }
  // A snippet for QDMain that hands over like QDMain does: TransientFile, state file, 69.
  std::string HandOff(int kind, const std::string& program, const std::string& params,
                      const std::string& dbas = "D:\\WORK\\MYDB",
                      const std::string& transient = "home/drive_c/QUILLDEX.$$$") {
    static int count = 0;
    std::vector<uint8_t> record(launcher::kStateRecordBytes, 0);
    record[0] = static_cast<uint8_t>(kind);
    record[1] = static_cast<uint8_t>(program.size());
    std::copy(program.begin(), program.end(), record.begin() + 2);
    record[52] = static_cast<uint8_t>(params.size());
    std::copy(params.begin(), params.end(), record.begin() + 53);
    const std::string state = test_support::Numbered("stub/state", ++count);
    Write(state, std::string(record.begin(), record.end()));
    Write(test_support::Numbered("stub/transient", count), dbas);
    const std::string name = dbas.substr(dbas.rfind('\\') + 1);
    // Single quotes: "$$$" must reach the file system as written.
    return "cp '" + (root_ / state).string() + "' '" + (root_ / "d/WORK" / name).string() +
           ".TMP'\ncp '" + (root_ / (test_support::Numbered("stub/transient", count))).string() +
           "' '" + (root_ / transient).string() + "'\nexit 69\n";
  }

  Outcome Launch(const std::vector<std::string>& args, const std::string& script,
                 const std::map<std::string, std::string>& extra_env = {}) {
    std::map<std::string, std::string> env = {
        {"HOME", root_.string()},
        {"PATH", "/usr/bin:/bin"},
        {"QUILLDEX_HOME", (root_ / "home").string()},
        {"QUILLDEX_DRIVE_D", (root_ / "d").string()},
        {"QUILLDEX_PATH", "D:\\BIN"},
        {"COMSPEC", "D:\\BIN\\COMMAND.COM"},
        {"QUILLDEX_CLOCK", "1995-12-21T14:30:25"},
        {"QUILLDEX_VIDEO", "headless"},
        {"QUILLDEX_TRACE", (root_ / "trace.txt").string()},
        {"STUB_LOG", (root_ / "log.txt").string()},
        {"STUB_DIR", (root_ / "stub").string()},
    };
    for (const auto& [k, v] : extra_env) env[k] = v;
    // The launcher sees these variables and nothing of the test's own environment.
    const test_support::ProcessRun child = test_support::RunProgram(
        program_, args,
        {.cwd = (root_ / "d/WORK").string(),
         .env = env,
         .only_env = true,
         .script = test_support::Script{(root_ / "script.txt").string(), script}});
    return {child.exit_code, child.out, test_support::ReadFile(root_ / "log.txt"),
            test_support::ReadFile(root_ / "trace.txt")};
  }

  std::string program_;
  fs::path root_;
};

constexpr char kStamp[] = "L@1995122114302500 I@D:\\BIN\\QDMain.Exe";

// Hostile names and parameters: blanks, quotes, shell syntax, "..", device names, PC
// characters above 127, long words. No shell reads them (nothing the syntax would run is
// run), and each program started gets, argument for argument and byte for byte, the words of
// the command line the launcher says it started (the EXEC trace), in UTF-8.
std::vector<std::string> WordsOfExec(const std::string& trace, const std::string& program) {
  const std::string exec = "\nEXEC " + program + " ";
  const size_t at = ("\n" + trace).find(exec);
  if (at == std::string::npos) return {"(not started)"};
  const size_t start = at + exec.size() - 1;  // in trace
  const size_t end = trace.find('\n', start);
  std::vector<std::string> words;
  for (const std::string& w : dos::Machine::SplitCommandTail(trace.substr(start, end - start)))
    words.push_back(dos::Cp437ToUtf8(w));
  return words;
}

std::vector<std::string> RecordedArguments(const std::string& bytes) {
  std::vector<std::string> words;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    words.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

const std::vector<std::string>& HostileWords() {
  static const std::vector<std::string> words = {
      "two words",       "\"quoted words\" x", "$(touch PWNED)", "`touch PWNED`",
      "x;touch PWNED",   "a|touch PWNED",      "a&&touch PWNED", "'single' \\\"",
      "..\\..\\..\\etc", "CON PRN NUL AUX",    "COM1 LPT1",      "\x81\x82\xE1 \x9C",
      "*.* ?",           "%PATH% $HOME",       "> OUT.TXT < IN", std::string(49, 'w'),
  };
  return words;
}

TEST_F(LauncherRun, HostileParametersReachTheRecordsProgramWordForWordWithoutAShell) {
  // A stand-in that writes its arguments, each ended by a NUL, as it got them.
  Write("d/TOOLS/RECORD.EXE", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$STUB_DIR/argv\"\nexit 0\n");
  fs::permissions(root_ / "d/TOOLS/RECORD.EXE", fs::perms::owner_all);
  for (const std::string& params : HostileWords()) {
    SCOPED_TRACE(params);
    fs::remove(root_ / "stub/argv");
    fs::remove(root_ / "log.txt");
    fs::remove(root_ / "trace.txt");
    OnStart("QDMAIN", 1, HandOff(2, "D:\\TOOLS\\RECORD.EXE", params));
    const Outcome run = Launch({}, "key x\n");
    std::vector<std::string> expected;
    for (const std::string& w : dos::Machine::SplitCommandTail(params))
      expected.push_back(dos::Cp437ToUtf8(w));
    EXPECT_EQ(RecordedArguments(test_support::ReadFile(root_ / "stub/argv")), expected);
    EXPECT_EQ(WordsOfExec(run.trace, "RECORD.EXE"), expected) << run.trace;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      EXPECT_NE(entry.path().filename(), "PWNED") << entry.path();
  }
}

TEST_F(LauncherRun, HostileDatabaseNamesReachQdMainWordForWordWithoutAShell) {
  std::vector<std::string> names = HostileWords();
  names.push_back(std::string(255, 'n'));
  names.push_back("..\\..\\OUTSIDE");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    fs::remove(root_ / "stub/argv");
    fs::remove(root_ / "log.txt");
    fs::remove(root_ / "trace.txt");
    OnStart("QDMAIN", 1, "printf '%s\\0' \"$@\" > \"$STUB_DIR/argv\"\n");
    const Outcome run = Launch(dos::Machine::SplitCommandTail(name), "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(RecordedArguments(test_support::ReadFile(root_ / "stub/argv")),
              WordsOfExec(run.trace, "D:\\BIN\\QDMain.Exe"));
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      EXPECT_NE(entry.path().filename(), "PWNED") << entry.path();
    // The launcher writes nothing of its own under such a name, inside the drive or beside it.
    EXPECT_FALSE(fs::exists(root_.parent_path() / "OUTSIDE"));
  }
}

TEST_F(LauncherRun, NoParametersStartsQdMainWithQuilldexAndEnds) {
  const Outcome run = Launch({}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | QUILLDEX ") + kStamp + "\n");
  EXPECT_EQ(run.trace, std::string("EXEC D:\\BIN\\QDMain.Exe QUILLDEX   ") + kStamp + "\nEXIT 0\n");
}

TEST_F(LauncherRun, QdMainMissing) {
  const Outcome run = Launch({}, "key Enter\n", {{"QUILLDEX_PATH", "D:\\TOOLS"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "Cannot locate program QDMain.Exe\n"
            "QuillDex launch attempt failed    (Hit any key or click when ready.... ");
  EXPECT_EQ(run.trace, "BEEP 1000 100\nEXIT 1\n");
}

TEST_F(LauncherRun, DosShellThenRestartWithoutTheAOption) {
  OnStart("QDMAIN", 1, HandOff(1, "", ""));
  const Outcome run = Launch({"mydb", "/a:5-9", "/d"}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | D:\\WORK\\MYDB /A:5-9 /D ") + kStamp +
                         "\nCOMMAND WORK | \n"
                         "QDMAIN WORK | D:\\WORK\\MYDB /D " +
                         kStamp + "\n");
  EXPECT_FALSE(fs::exists(root_ / "home/drive_c/QUILLDEX.$$$"));
  EXPECT_FALSE(fs::exists(root_ / "d/WORK/MYDB.TMP"));  // erased at the end
}

TEST_F(LauncherRun, BatchFileRunsThroughTheCommandInterpreterInItsDirectory) {
  OnStart("QDMAIN", 1, HandOff(3, "D:\\TOOLS\\SETUP.BAT", "X"));
  const Outcome run = Launch({}, "click 10 10\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | QUILLDEX ") + kStamp +
                         "\nCOMMAND TOOLS | /C SETUP.BAT X\n"
                         "QDMAIN WORK | D:\\WORK\\MYDB " +
                         kStamp + "\n");
  EXPECT_EQ(run.out, "\n(Hit any key or click to return to QuillDex.... ");
  EXPECT_NE(run.trace.find("EXEC D:\\BIN\\COMMAND.COM /C SETUP.BAT X\n"), std::string::npos);
}

TEST_F(LauncherRun, ProgramRunsWithItsParametersAndThePauseWaitsForAKey) {
  OnStart("QDMAIN", 1, HandOff(2, "D:\\TOOLS\\EDIT.EXE", "readme.txt"));
  const Outcome run = Launch({}, "");  // no key for the pause: the script is used up there
  EXPECT_EQ(run.exit_code, 86);
  EXPECT_EQ(run.log,
            std::string("QDMAIN WORK | QUILLDEX ") + kStamp + "\nEDIT TOOLS | readme.txt\n");
  EXPECT_EQ(run.trace.substr(run.trace.size() - 8), "EXIT 86\n");
}

TEST_F(LauncherRun, MissingProgramIsReportedAndQdMainRestarted) {
  OnStart("QDMAIN", 1, HandOff(2, "D:\\TOOLS\\NOPE.EXE", ""));
  const Outcome run = Launch({}, "key Esc\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "Program NOPE.EXE not found\n"
            "QuillDex launch attempt failed    (Hit any key or click when ready.... ");
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | QUILLDEX ") + kStamp +
                         "\nQDMAIN WORK | D:\\WORK\\MYDB " + kStamp + "\n");
}

TEST_F(LauncherRun, UnreachableDirectoryIsReported) {
  OnStart("QDMAIN", 1, HandOff(2, "D:\\GONE\\EDIT.EXE", ""));
  const Outcome run = Launch({}, "key a\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "Cannot change to directory D:\\GONE\n"
            "Program EDIT.EXE not found\n"
            "QuillDex launch attempt failed    (Hit any key or click when ready.... ");
}

TEST_F(LauncherRun, MissingStateFileAndMissingTransientFile) {
  // Exit 69 with neither file: the DBasName stays, the state file cannot be read.
  OnStart("QDMAIN", 1, "exit 69\n");
  const Outcome run = Launch({"old"}, "key Enter\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "I/O error   2, tempfile \"<DBasName>.TMP\"\n"
            "QuillDex launch attempt failed    (Hit any key or click when ready.... ");
  // (the stub's log joins the arguments with single blanks)
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | D:\\WORK\\OLD ") + kStamp +
                         "\nQDMAIN WORK | D:\\WORK\\OLD " + kStamp + "\n");
}

// Hand-offs that cannot run: each is reported (or skipped) and QDMain is started again.
TEST_F(LauncherRun, HandOffsThatCannotRunRestartQdMain) {
  const std::string failed =
      "QuillDex launch attempt failed    (Hit any key or click when ready.... ";
  const struct {
    const char* what;
    int kind;
    std::string program, dbas, comspec, out;
  } kCases[] = {
      {"TransientFile names a directory that is gone", 1, "", "D:\\GONE\\MYDB",
       "D:\\BIN\\COMMAND.COM", "I/O error   3, tempfile \"<DBasName>.TMP\"\n" + failed},
      {"no command interpreter for a DOS shell", 1, "", "D:\\WORK\\MYDB", "D:\\BIN\\NOPE.COM",
       "Program D:\\BIN\\NOPE.COM not found\n" + failed},
      {"no command interpreter for a batch file", 3, "D:\\TOOLS\\SETUP.BAT", "D:\\WORK\\MYDB",
       "Z:\\NOPE\\COMMAND.COM",
       "\n(Hit any key or click to return to QuillDex.... Path not found\n" + failed},
      {"unknown kind", 7, "D:\\TOOLS\\EDIT.EXE", "D:\\WORK\\MYDB", "D:\\BIN\\COMMAND.COM", ""},
  };
  for (const auto& c : kCases) {
    fs::remove(root_ / "log.txt");
    OnStart("QDMAIN", 1, HandOff(c.kind, c.program, "", c.dbas));
    const Outcome run = Launch({}, "key a\nkey b\n", {{"COMSPEC", c.comspec}});
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(run.log, std::string("QDMAIN WORK | QUILLDEX ") + kStamp + "\nQDMAIN WORK | " +
                           c.dbas + " " + kStamp + "\n")
        << c.what;
  }
}

TEST_F(LauncherRun, OverlongOptionsAreCutAndAnOverlongNameGoesWhole) {
  const Outcome run = Launch(
      {std::string(5000, 'x'), "/a" + std::string(5000, 'a'), "/D" + std::string(5000, 'd')}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.log, "QDMAIN WORK | D:\\WORK\\" + std::string(5000, 'X') + " /A" +
                         std::string(14, 'A') + " /D" + std::string(14, 'D') + " " + kStamp + "\n");
}

TEST_F(LauncherRun, TransientFileOnTheConfiguredDrive) {
  Write("d/BIN/QUILLDEX.INI", "[QUILLDEX]\r\nTransientFileOnDrive=D\r\n");
  OnStart("QDMAIN", 1, HandOff(1, "", "", "D:\\WORK\\OTHER", "d/QUILLDEX.$$$"));
  const Outcome run = Launch({}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | QUILLDEX ") + kStamp +
                         "\nCOMMAND WORK | \nQDMAIN WORK | D:\\WORK\\OTHER " + kStamp + "\n");
  EXPECT_FALSE(fs::exists(root_ / "d/QUILLDEX.$$$"));
}

TEST_F(LauncherRun, StartDirectoryGoneHalts) {
  OnStart("QDMAIN", 1, "cd /\nrm -rf '" + (root_ / "d/WORK").string() + "'\nexit 69\n");
  const Outcome run = Launch({}, "key Enter\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,  // the state file's directory is gone too: path not found
            "I/O error   3, tempfile \"<DBasName>.TMP\"\n"
            "QuillDex launch attempt failed    (Hit any key or click when ready.... "
            "Cannot return to directory D:\\WORK - Halting\n");
  EXPECT_EQ(run.log, std::string("QDMAIN WORK | QUILLDEX ") + kStamp + "\n");
}

// A launcher started in another one's session (the variable names one of its ancestors, here
// this test) refuses before it touches anything. A value naming no process at all, as one left
// by a launcher that has ended, does not count, and the programs started get the launcher's own.
TEST_F(LauncherRun, LauncherInsideAnotherOnesSessionIsRefused) {
  const std::map<std::string, std::string> handed_off = {
      {"home/drive_c/QUILLDEX.$$$", "D:\\WORK\\MYDB"},
      {"d/WORK/MYDB.TMP", "state"},
      {"d/WORK/MYDB.THL", "list"}};
  fs::create_directories(root_ / "home/drive_c");
  for (const auto& [file, bytes] : handed_off) Write(file, bytes);
  const Outcome refused =
      Launch({"mydb"}, "", {{launcher::kLauncherVariable, std::to_string(getpid())}});
  EXPECT_EQ(refused.exit_code, launcher::kAlreadyRunningExitCode);
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_EQ(refused.out, "QuillDex is already running - type EXIT to return to it\n");
  EXPECT_EQ(refused.log, "");
  EXPECT_EQ(refused.trace, "EXIT 2\n");
  for (const auto& [file, bytes] : handed_off) {
    EXPECT_EQ(test_support::ReadFile(root_ / file), bytes) << file;
  }

  OnStart("QDMAIN", 1, "[ \"$QUILLDEX_LAUNCHER\" = \"$PPID\" ] && echo marked >> \"$STUB_LOG\"\n");
  // Above the largest process id Linux gives.
  const Outcome stale = Launch({"mydb"}, "", {{launcher::kLauncherVariable, "99999999"}});
  EXPECT_EQ(stale.exit_code, 0);
  EXPECT_EQ(stale.log, std::string("QDMAIN WORK | D:\\WORK\\MYDB ") + kStamp + "\nmarked\n");
}

}  // namespace
