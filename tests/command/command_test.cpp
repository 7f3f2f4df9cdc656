// The command interpreter as its callers meet it: `command /C ...` run as a process in C:\WORK
// of a private C: drive, with batch files and stub programs written there, checked for what it
// prints, the errorlevel it ends with and the files it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessRun;

// Stub programs in C:\BIN (the DOS PATH of every run).
constexpr const char* kExit3 = "#!/bin/sh\nexit 3\n";
// Puts each argument in brackets on its own line, so the output shows where the line was split:
// `one  two` gives [one] and [two], and an empty argument would still show as [].
constexpr const char* kShowArgs = "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n";

// One expectation about a file after the run. Ordinary paths are looked up on the private C:
// drive, while the two @ names stand for files kept beside it in the test's root directory.
struct FileCheck {
  std::string path;  // under drive_c, host form ("WORK/B.TXT"); or "@printed", "@trace"
  std::optional<std::string> content;  // nullopt: must not exist
};

// One row of the table: what is put on the drive, how the interpreter is started, and what must
// come out. Rows are filled by position, so a new field belongs at the end with a default, or the
// existing rows shift.
struct Case {
  // Serves both as part of the temporary directory's name and as the gtest test name, so it must
  // be unique and made of letters, digits and underscores only.
  const char* name;
  // A path that ends in "/" makes an empty directory and its bytes are ignored, as in {"BACK/",
  // ""}.
  std::vector<std::pair<std::string, std::string>> files;  // path under drive_c -> bytes
  // Each element is a separate process argument. "COPY A.TXT B.TXT" as one element tests a
  // ready-made line, while "COPY", "C:\\MY DIR\\A.TXT", "B.TXT" tests how the line is put together
  // again from its parts.
  std::vector<std::string> args;
  // Compared byte for byte, so the blanks in front of "1 file(s) copied" and a missing final
  // newline count.
  std::string expected_out;
  int expected_code;
  // The defaults from here on let a row stop after expected_code. A row that needs a later field
  // writes {} for those it skips, as the PAUSE case does to reach its script.
  std::vector<FileCheck> checks = {};
  // Laid over the variables that Run sets, replacing those of the same name. A value that begins
  // with @ROOT has that prefix replaced by the test's root directory, which is not known when the
  // table is written.
  std::map<std::string, std::string> env = {};
  // Empty means that no script is set up at all, which differs from a script without keys: the DEL
  // question is then answered as no and ends with code 0, whereas the script holding just a
  // comment line ends the run at 86.
  std::string script = {};
};

// Found by gtest through the argument's type when it describes a parameter; a failure then shows
// the case name instead of a dump of the whole row, which for the large COPY case holds 200000
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Gives each case its own root directory, with the home directory, the C: drive, the helper
// scripts, the trace and the printed output below it, so that cases cannot see each other's files.
class CommandTest : public ::testing::TestWithParam<Case> {
 protected:
  // The home directory made here is the one Run passes as QUILLDEX_HOME, and its drive_c is what
  // the interpreter sees as C:. WORK must exist before the run because the child starts there, and
  // BIN because it is the whole DOS path.
  void SetUp() override {
    root_ = test_support::MakeTempDir("command_test", GetParam().name);
    drive_c_ = root_ / "home" / "drive_c";
    fs::create_directories(drive_c_ / "WORK");
    fs::create_directories(drive_c_ / "BIN");
    Write("BIN/EXIT3.EXE", kExit3, /*executable=*/true);
    Write("BIN/ARGS.EXE", kShowArgs, /*executable=*/true);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates a file, or a directory when the path ends in "/". The path must not be empty, since
  // its last character is read first.
  void Write(const std::string& path, const std::string& bytes, bool executable = false) {
    const fs::path host = drive_c_ / path;
    if (path.back() == '/') {
      fs::create_directories(host);
      return;
    }
    // Parents are made on demand, so a row can list "MY DIR/A.TXT" or "WORK/SUB/Z.TXT" without a
    // row for the directory.
    fs::create_directories(host.parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the mode is changed or a program reads them.
    std::ofstream(host, std::ios::binary) << bytes;
    // The stubs are shell scripts, which the host starts directly only if they carry the execute
    // bit.
    if (executable) ::chmod(host.c_str(), 0755);
  }

  // Returns nullopt when the file cannot be opened and an empty string when it is there but has no
  // bytes, so a check can tell "must not exist" from "must be empty".
  std::optional<std::string> Read(const std::string& path) {
    std::ifstream in(drive_c_ / path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Starts the built interpreter with the case's arguments in C:\WORK. The environment is put
  // together in two steps, defaults first and the case's own variables second, and the order
  // decides which of them wins.
  ProcessRun Run(const Case& c) {
    std::map<std::string, std::string> env{
        {"QUILLDEX_HOME", (root_ / "home").string()},
        {"QUILLDEX_PATH", "C:\\BIN"},
        {"QUILLDEX_TRACE", (root_ / "trace.txt").string()},
        {"QUILLDEX_PRINT", (root_ / "print.sh").string()},
        {"PRINT_OUT", (root_ / "printed.txt").string()},
    };
    // Assigning through [] replaces a default as well as adding a name. The missing printer case
    // relies on this: its QUILLDEX_PRINT takes the place of the print.sh path set above.
    for (const auto& [name, value] : c.env) {
      // The prefix is five characters long, so "@ROOT/shell.sh" keeps "/shell.sh" after the root,
      // and a bare "@ROOT" becomes the root itself, which is how one case gets a D: drive.
      env[name] = value.starts_with("@ROOT") ? root_.string() + value.substr(5) : value;
    }
    // The working directory is given in host form; the interpreter has to translate it, and the
    // case that runs CD alone expects to see it as C:\WORK.
    test_support::ChildSetup setup{.cwd = (drive_c_ / "WORK").string(), .env = env};
    // The script goes into the root directory, outside drive_c, so that no wildcard in a case can
    // match it.
    if (!c.script.empty()) setup.script = {(root_ / "script.txt").string(), c.script};
    return test_support::RunProgram(test_support::ProgramPath("command"), c.args, setup);
  }

  fs::path root_, drive_c_;
};

// The one test body behind all rows: write the case's files and the helper scripts, run the
// interpreter once, then compare output, exit code and files. The expectations do not stop at the
// first mismatch, so one failing run reports all three.
TEST_P(CommandTest, PrintsAndEndsAsDosDoes) {
  const Case& c = GetParam();
  for (const auto& [path, bytes] : c.files) Write(path, bytes);
  // The print command: a host script that keeps what it was given on standard input.
  {
    // The quoted $PRINT_OUT stays unexpanded in the script and is filled in from the environment
    // when the print command runs. The shell script below prints its directory's last part and its
    // argument count, hence "shell in WORK 0".
    std::ofstream(root_ / "print.sh") << "#!/bin/sh\ncat > \"$PRINT_OUT\"\n";
    ::chmod((root_ / "print.sh").c_str(), 0755);
    // The login shell: says where it was started and ends with its own code.
    std::ofstream(root_ / "shell.sh") << "#!/bin/sh\necho \"shell in ${PWD##*/} $#\"\nexit 7\n";
    ::chmod((root_ / "shell.sh").c_str(), 0755);
  }
  const ProcessRun run = Run(c);
  EXPECT_EQ(run.out, c.expected_out);
  EXPECT_EQ(run.exit_code, c.expected_code);
  // Looked at only after the run, since these files are its result; a row without checks skips the
  // loop.
  for (const FileCheck& check : c.checks) {
    if (check.path.front() == '@') {  // @printed: the print command's input; @trace: the trace
      // Dropping the "@" and adding ".txt" turns "@printed" into printed.txt, the file PRINT_OUT
      // names, and "@trace" into trace.txt, the file QUILLDEX_TRACE names.
      std::ifstream in(root_ / (check.path.substr(1) + ".txt"), std::ios::binary);
      // The content is read without a test for nullopt, so a row with an @ path must give one.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *check.content);
      continue;
    }
    // Both sides are optionals: nullopt equals only nullopt, so this one comparison covers files
    // that must be gone as well as files that must hold exact bytes.
    EXPECT_EQ(Read(check.path), check.content) << check.path;
  }
}

// Expected text follows from tracing the batch lines. In IfErrorlevelMeansAtLeast, EXIT3 leaves 3:
// the tests for 4 and NOT 3 fail, those for 3, 1 and NOT 4 pass, giving three, one and below four.
// The run still ends with 3, because ECHO and IF leave the errorlevel alone. In Parameters, %0
// shows the name as typed, a missing %3 becomes nothing, and %%1 is reduced to a literal %1 rather
// than substituted.
const Case kCases[] = {
    {"NoParametersRunsLoginShell",
     {},
     {},
     "shell in WORK 0\n",
     7,
     {},
     {{"SHELL", "@ROOT/shell.sh"}}},

    // --- built-ins on the /C line ---
    {"EchoText", {}, {"/C", "ECHO", "hello", "world"}, "hello world\n", 0},
    {"EchoDotIsEmptyLine", {}, {"/C", "ECHO."}, "\n", 0},
    {"EchoAloneShowsState", {}, {"/C", "echo"}, "ECHO is on\n", 0},
    {"RedirectionIsPlainText", {}, {"/C", "ECHO a > b | c"}, "a > b | c\n", 0},
    {"CdAlonePrintsDirectory", {}, {"/C", "CD"}, "C:\\WORK\n", 0},
    {"BadCommand", {}, {"/C", "NOSUCH", "x"}, "Bad command or file name\n", 2},
    {"NonProgramExtensionIsBadCommand",
     {{"WORK/NOTES.TXT", "x"}},
     {"/C", "NOTES.TXT"},
     "Bad command or file name\n",
     2},
    {"ProgramExitCodeIsErrorlevel", {}, {"/C", "exit3"}, "", 3},
    {"ProgramGetsArguments",
     {},
     {"/C", "ARGS.EXE one  two"},
     "[one]\n[two]\n",
     0,
     {{"@trace", "EXEC C:\\BIN\\ARGS.EXE one  two\nEXIT 0\n"}}},
    {"ProgramByPath", {}, {"/C", "C:\\BIN\\EXIT3"}, "", 3},
    // The DOS layer hands `/C T "a b" "" c` over as /C, T, a b, (empty), c: the grouping
    // comes back, so %1 is one parameter and an empty %2 still compares.
    {"GroupedArgumentsSurviveTheDosLayer",
     {{"WORK/T.BAT", "@ECHO OFF\r\nECHO [%1] [%2] [%3]\r\nIF %2==\"\" ECHO second empty\r\n"}},
     {"/C", "T", "a b", "", "c"},
     "[\"a b\"] [\"\"] [c]\nsecond empty\n",
     0},
    {"CopySourceWithBlank",
     {{"MY DIR/A.TXT", "alpha"}},
     {"/C", "COPY", "C:\\MY DIR\\A.TXT", "B.TXT"},
     "        1 file(s) copied\n",
     0,
     {{"WORK/B.TXT", "alpha"}}},

    // --- COPY ---
    {"CopyFileOntoFile",
     {{"WORK/A.TXT", "alpha\r\n"}},
     {"/C", "COPY A.TXT B.TXT"},
     "        1 file(s) copied\n",
     0,
     {{"WORK/B.TXT", "alpha\r\n"}}},
    {"CopyIntoDirectoryKeepsName",
     {{"WORK/A.TXT", "alpha"}, {"BACK/", ""}},
     {"/C", "copy a.txt C:\\BACK"},
     "        1 file(s) copied\n",
     0,
     {{"BACK/A.TXT", "alpha"}}},
    {"CopyReplacesDestination",
     {{"WORK/A.TXT", "new"}, {"WORK/B.TXT", "old and longer"}},
     {"/C", "COPY A.TXT B.TXT"},
     "        1 file(s) copied\n",
     0,
     {{"WORK/B.TXT", "new"}}},
    {"CopyLargeFileExactly",
     {{"WORK/BIG.DAT", std::string(200000, 'x') + "tail"}},
     {"/C", "COPY BIG.DAT BIG2.DAT"},
     "        1 file(s) copied\n",
     0,
     {{"WORK/BIG2.DAT", std::string(200000, 'x') + "tail"}}},
    {"CopyMissingSource",
     {},
     {"/C", "COPY NONE.TXT B.TXT"},
     "File not found\n        0 file(s) copied\n",
     2,
     {{"WORK/B.TXT", std::nullopt}}},
    {"CopyOntoItselfKeepsFile",
     {{"WORK/A.TXT", "alpha"}},
     {"/C", "COPY A.TXT C:\\WORK\\a.txt"},
     "File cannot be copied onto itself\n        0 file(s) copied\n",
     5,
     {{"WORK/A.TXT", "alpha"}}},
    {"CopyWildcardsIntoDirectory",
     {{"WORK/X.QDL", "1"}, {"WORK/X.QDI", "2"}, {"WORK/Y.TXT", "3"}, {"BACK/", ""}},
     {"/C", "COPY X.* C:\\BACK\\"},
     "X.QDI\nX.QDL\n        2 file(s) copied\n",
     0,
     {{"BACK/X.QDL", "1"}, {"BACK/X.QDI", "2"}, {"BACK/Y.TXT", std::nullopt}}},
    {"CopyOntoWildcardIsRefused",
     {{"WORK/A.TXT", "alpha"}},
     {"/C", "COPY A.TXT *.BAK"},
     "File creation error\n        0 file(s) copied\n",
     3,
     {{"WORK/*.BAK", std::nullopt}}},
    {"CopyToPrinterPipesBytes",
     {{"WORK/LIST.QD$", "line 1\r\nline 2\r\n"}},
     {"/C", "copy C:\\WORK\\LIST.QD$ prn:"},
     "        1 file(s) copied\n",
     0,
     {{"@printed", "line 1\r\nline 2\r\n"}}},
    {"CopyToMissingPrinterIsAccessDenied",
     {{"WORK/LIST.QD$", "x"}},
     {"/C", "COPY LIST.QD$ PRN"},
     "Access denied\n        0 file(s) copied\n",
     5,
     {},
     {{"QUILLDEX_PRINT", "/nonexistent/lp"}}},

    // --- DEL and CD ---
    {"DelWildcardErasesOnlyMatches",
     {{"WORK/X.TMP", "1"}, {"WORK/Y.TMP", "2"}, {"WORK/Z.TXT", "3"}},
     {"/C", "DEL *.TMP"},
     "",
     0,
     {{"WORK/X.TMP", std::nullopt}, {"WORK/Y.TMP", std::nullopt}, {"WORK/Z.TXT", "3"}}},
    {"DelMissing", {}, {"/C", "ERASE NONE.TXT"}, "File not found\n", 2},
    {"DelAllAsksAndNoKeepsFiles",
     {{"WORK/X.TMP", "1"}},
     {"/C", "DEL *.*"},
     "All files in directory will be deleted!\nAre you sure (Y/N)?n\n",
     0,
     {{"WORK/X.TMP", "1"}},
     {},
     "key n\n"},
    {"DelAllYesErasesFilesOnly",
     {{"WORK/X.TMP", "1"}, {"WORK/Y.TXT", "2"}, {"WORK/SUB/Z.TXT", "3"}},
     {"/C", "DEL C:\\WORK\\*.*"},
     "All files in directory will be deleted!\nAre you sure (Y/N)?y\n",
     0,
     {{"WORK/X.TMP", std::nullopt}, {"WORK/Y.TXT", std::nullopt}, {"WORK/SUB/Z.TXT", "3"}},
     {},
     "key y\n"},
    // Unattended: closed standard input answers no; a used-up script switches the machine off.
    {"DelAllWithClosedInputKeepsFiles",
     {{"WORK/X.TMP", "1"}},
     {"/C", "DEL *.*"},
     "All files in directory will be deleted!\nAre you sure (Y/N)?\n",
     0,
     {{"WORK/X.TMP", "1"}}},
    {"DelAllWithUsedUpScriptEndsAt86",
     {{"WORK/X.TMP", "1"}},
     {"/C", "DEL *"},
     "All files in directory will be deleted!\nAre you sure (Y/N)?",
     86,
     {{"WORK/X.TMP", "1"}},
     {},
     "# nothing left to answer with\n"},
    {"CdIntoAndBadDirectory",
     {{"WORK/SUB/", ""},
      {"WORK/T.BAT", "@ECHO OFF\r\nCD SUB\r\nCD\r\nCD NOPE\r\nCD\r\nCD ..\r\nCD\r\n"}},
     {"/C", "T"},
     "C:\\WORK\\SUB\nInvalid directory\nC:\\WORK\\SUB\nC:\\WORK\n",
     3},

    {"DriveChangeAndUnknownDrive",
     {{"WORK/T.BAT", "@ECHO OFF\r\nd:\r\nCD\r\nQ:\r\nCD\r\nCD C:\r\nEXIT3\r\n"}},
     {"/C", "T"},
     "D:\\\nInvalid drive specification\nD:\\\nC:\\WORK\n",
     3,
     {},
     {{"QUILLDEX_DRIVE_D", "@ROOT"}}},

    // --- PAUSE ---
    {"PauseTakesScriptedKey",
     {},
     {"/C", "PAUSE"},
     "Press any key to continue . . .\n",
     0,
     {},
     {},
     "key a\n"},
    {"PauseWithClosedInputGoesOn",
     {{"WORK/P.BAT", "@ECHO OFF\r\nPAUSE\r\nECHO after\r\n"}},
     {"/C", "P.BAT"},
     "Press any key to continue . . .\nafter\n",
     0},

    // --- batch files ---
    {"EchoOnShowsPromptAndLine",
     {{"WORK/E.BAT", "ECHO hi\r\n@ECHO quiet\r\nECHO OFF\r\nECHO gone\r\n"}},
     {"/C", "E"},
     "\nC:\\WORK>ECHO hi\nhi\nquiet\n\nC:\\WORK>ECHO OFF\ngone\n",
     0},
    {"Parameters",
     {{"WORK/T.BAT", "@ECHO OFF\r\nECHO %0: first %1 second %2 [%3] 100%% %%1\r\n"}},
     {"/C", "t.bat", "one", "two"},
     "t.bat: first one second two [] 100% %1\n",
     0},
    {"GotoIgnoresCase",
     {{"WORK/G.BAT", "@ECHO OFF\nGOTO skip\nECHO not\n:SKIP\nECHO yes\n"}},
     {"/C", "G"},
     "yes\n",
     0},
    {"GotoLoopsBackAndColonLabel",
     {{"WORK/L.BAT",
       "@ECHO OFF\n:again\nIF EXIST TWO.TXT GOTO :END\nIF EXIST ONE.TXT COPY ONE.TXT TWO.TXT\n"
       "IF NOT EXIST ONE.TXT COPY L.BAT ONE.TXT\nECHO round\nGOTO again\n:end\nECHO finished\n"}},
     {"/C", "L"},
     "        1 file(s) copied\nround\n        1 file(s) copied\nround\nfinished\n",
     0},
    {"MissingLabelEndsBatch",
     {{"WORK/M.BAT", "@ECHO OFF\nECHO a\nGOTO nowhere\nECHO b\n"}},
     {"/C", "M"},
     "a\nLabel not found\n",
     0},
    {"IfErrorlevelMeansAtLeast",
     {{"WORK/T.BAT",
       "@ECHO OFF\r\nEXIT3\r\nIF ERRORLEVEL 4 ECHO four\r\nIF ERRORLEVEL 3 ECHO three\r\n"
       "IF ERRORLEVEL 1 ECHO one\r\nIF NOT ERRORLEVEL 3 ECHO below\r\n"
       "IF NOT ERRORLEVEL 4 ECHO below four\r\n"}},
     {"/C", "T"},
     "three\none\nbelow four\n",
     3},
    {"IfExist",
     {{"WORK/DATA.TXT", "x"},
      {"WORK/T.BAT",
       "@echo off\nif exist data.txt echo have\nif not exist NONE.TXT echo none\n"
       "if exist none.txt echo wrong\nif exist C:\\WORK\\*.TXT echo wild\n"}},
     {"/C", "T"},
     "have\nnone\nwild\n",
     0},
    {"IfCompare",
     {{"WORK/T.BAT",
       "@ECHO OFF\r\nIF \"%1\"==\"yes\" ECHO said yes\r\nIF NOT \"%1\"==\"yes\" ECHO said no\r\n"
       "IF %1==yes ECHO bare\r\nIF \"%2\"==\"\" ECHO no second\r\nIF %1==YES ECHO case\r\n"}},
     {"/C", "T", "yes"},
     "said yes\nbare\nno second\n",
     0},
    {"SyntaxErrorGoesOn",
     {{"WORK/T.BAT",
       "@ECHO OFF\nIF\nIF ERRORLEVEL x ECHO a\nIF EXIST T.BAT\nIF a=b ECHO c\nECHO after\n"}},
     {"/C", "T"},
     "Syntax error\nSyntax error\nSyntax error\nSyntax error\nafter\n",
     0},
    {"CallReturns",
     {{"WORK/MAIN.BAT", "@ECHO OFF\nCALL SUB.BAT x\nECHO back\n"},
      {"WORK/SUB.BAT", "ECHO in sub %1\n"}},
     {"/C", "MAIN"},
     "in sub x\nback\n",
     0},
    {"CallingItselfStopsAtTheNestingLimit",  // instead of eating all memory
     {{"WORK/REC.BAT", "@ECHO OFF\r\nCALL REC.BAT\r\n"}},
     {"/C", "REC"},
     "Insufficient memory\n",
     8},
    {"BatchWithoutCallReplacesCaller",
     {{"WORK/MAIN.BAT", "@ECHO OFF\nSUB y\nECHO never\n"}, {"WORK/SUB.BAT", "ECHO in sub %1\n"}},
     {"/C", "MAIN"},
     "in sub y\n",
     0},
    {"BatchAlongPath",
     {{"BIN/ONPATH.BAT", "@ECHO found on path %1\n"}},
     {"/C", "onpath", "z"},
     "found on path z\n",
     0},
    {"EndOfFileMarkEndsBatch",
     {{"WORK/T.BAT",
       "@ECHO OFF\r\nECHO a\r\n\x1a"
       "ECHO b\r\n"}},
     {"/C", "T"},
     "a\n",
     0},
    {"ExitEndsEverything",
     {{"WORK/MAIN.BAT", "@ECHO OFF\nCALL SUB\nECHO never\n"},
      {"WORK/SUB.BAT", "@EXIT3\n@EXIT\nECHO never\n"}},
     {"/C", "MAIN"},
     "",
     3},
    {"ErrorlevelSurvivesBuiltins",
     {{"WORK/T.BAT", "@ECHO OFF\nEXIT3\nECHO x\nREM nothing\nCD\n"}},
     {"/C", "T"},
     "x\nC:\\WORK\n",
     3},
};

INSTANTIATE_TEST_SUITE_P(Command, CommandTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Names each test after its row, as in
                           // Command/CommandTest.PrintsAndEndsAsDosDoes/EchoText, so one case can
                           // be picked with a filter and keeps its name when rows are added before
                           // it.
                           return std::string(info.param.name);
                         });

}  // namespace
