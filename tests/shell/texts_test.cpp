// The pure rules of the shell: caption texts, DOS error names, the operation table, the key
// map and the names a record's Program may have.
#include <gtest/gtest.h>

#include "shell/caption.h"
#include "shell/commands.h"
#include "shell/error_table.h"
#include "shell/hand_off.h"

namespace {

// The directory loses its trailing backslash unless it is a root, a bare name gets no directory or
// leading space, and the count is right-aligned in five columns.
TEST(Caption, LeftTextNamesTheDatabaseAndItsCount) {
  struct {
    const char* dbas_name;
    int count;
    const char* text;
  } const cases[] = {
      {"C:\\DATA\\MYDB", 123, "C:\\DATA [MYDB-  123]"},
      {"C:\\NAME", 5, "C:\\ [NAME-    5]"},
      {"\\NAME", 0, "\\ [NAME-    0]"},
      {"NAME", 32000, "[NAME-32000]"},
      {"C:\\A\\B\\C\\QUILLDEX", 1, "C:\\A\\B\\C [QUILLDEX-    1]"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::CaptionLeftText(c.dbas_name, c.count), c.text);

  // The full text would be 63 characters of directory plus 13 for " [MYDB-    7]", 76 in all.
  // Beyond 54 the first 52 are kept and two dots added, so the database name and count are lost
  // here.
  const std::string long_name = "C:\\" + std::string(60, 'D') + "\\MYDB";
  const std::string text = shell::CaptionLeftText(long_name, 7);
  EXPECT_EQ(text.size(), 54u);
  EXPECT_EQ(text, "C:\\" + std::string(49, 'D') + "..");
  // Exactly 54 characters are kept whole.
  const std::string fits = "C:\\" + std::string(38, 'E') + "\\NAME";
  // The directory is 3 + 38 = 41 characters and the bracketed part with its space 13, exactly the
  // limit; one more would bring the dots.
  EXPECT_EQ(shell::CaptionLeftText(fits, 1), "C:\\" + std::string(38, 'E') + " [NAME-    1]");
}

// The directory follows the same rules as in the left caption, but the title carries no count.
TEST(Caption, WindowTitleNamesTheSuiteAndTheDatabase) {
  const struct {
    const char* dbas_name;
    const char* title;
  } cases[] = {
      {"C:\\DATA\\MYDB", "QuillDex - C:\\DATA [MYDB]"},
      {"C:\\NAME", "QuillDex - C:\\ [NAME]"},
      {"NAME", "QuillDex - [NAME]"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::WindowTitleText(c.dbas_name), c.title);
}

// The slash and one space stay when there is no record; a number then fills five more columns, so
// 7 is preceded by four further blanks.
TEST(Caption, RightTextShowsTheDateAndRecordNumber) {
  EXPECT_EQ(shell::CaptionRightText("21-12-1995", 7), "21-12-1995/     7");
  EXPECT_EQ(shell::CaptionRightText("21-12-1995", std::nullopt), "21-12-1995/ ");
}

// Each text is 22 characters: the code right-aligned in three columns, a comma, a space and the
// name right-aligned in 17. Pairs such as 106 and 107 or 162 and 163 check where a range of codes
// sharing a name stops.
TEST(ErrorTable, DosErrorNames) {
  struct {
    int code;
    const char* text;
  } const cases[] = {
      {2, "  2,    File Not Found"},   {3, "  3,    Path Not Found"},
      {4, "  4, < Unknown Error >"},   {5, "  5, FileAccess Denied"},
      {8, "  8, Not Enough Memory"},   {10, " 10,   Bad Environment"},
      {100, "100,   Disk Read Error"}, {101, "101, < Unknown Error >"},
      {102, "102,    File I/O Error"}, {104, "104,    File I/O Error"},
      {106, "106,    File I/O Error"}, {107, "107, < Unknown Error >"},
      {150, "150, Disk/Printer Fail"}, {162, "162, Disk/Printer Fail"},
      {163, "163, < Unknown Error >"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::DosErrorText(c.code), c.text) << c.code;
}

TEST(ErrorTable, WhichOperationsContinueAndWhichFlagsTheyRaise) {
  // Runs past both ends of the table, so that negative, zero and too large numbers are shown to
  // give no entry.
  for (int n = -1; n <= 60; ++n) {
    const std::optional<shell::FileOperation> op = shell::LookUpOperation(n);
    const bool listed = (n >= 1 && n <= 12) || n == 14 || n == 15 || n == 19 ||
                        (n >= 21 && n <= 44) || (n >= 49 && n <= 54);
    // An ASSERT, because the checks below dereference op; a listed number without an entry has to
    // end the test here.
    ASSERT_EQ(op.has_value(), listed) << n;
    if (!listed) continue;
    const bool continues =
        (n >= 9 && n <= 15) || (n >= 26 && n <= 35) || (n >= 37 && n <= 44) || (n >= 49 && n <= 52);
    // The range 9 to 15 may include 13, which has no entry and has already been skipped. An
    // operation that raises a flag also continues: 9 raises output_failed, 40 pick_list_failed, 37
    // both, and 23 does neither and does not continue.
    EXPECT_EQ(op->continues, continues) << n;
    EXPECT_EQ(op->output_failed,
              (n >= 9 && n <= 12) || (n >= 37 && n <= 39) || (n >= 49 && n <= 52))
        << n;
    EXPECT_EQ(op->pick_list_failed, n >= 37 && n <= 44) << n;
  }
  // These lookups are dereferenced unchecked; the loop above has already established that 19, 23
  // and 33 have entries.
  EXPECT_EQ(shell::LookUpOperation(23)->action, "reading data file ");
  EXPECT_EQ(shell::LookUpOperation(23)->extension, ".QDI");
  EXPECT_EQ(shell::LookUpOperation(33)->extension, ".THL");
  EXPECT_EQ(shell::LookUpOperation(19)->action, "Returning to current directory");
}

// Esc is the key tried in both modes: it opens the list normally but cancels while a join is being
// made. Several commands have two keys, such as D and Del, and unassigned keys must give kNone.
TEST(KeyMap, KeysBecomeCommands) {
  using shell::Command;
  namespace k = ui::keycode;
  struct {
    ui::KeyCode code;
    bool join_mode;
    Command command;
  } const cases[] = {
      {'A', false, Command::kAdd},           {'D', false, Command::kDel},
      {k::kDel, false, Command::kDel},       {k::kEsc, false, Command::kList},
      {k::kEsc, true, Command::kCancelJoin}, {k::kLeft, false, Command::kPrevious},
      {k::kRight, false, Command::kNext},    {k::kTab, false, Command::kJoinsPanel},
      {k::kUp, false, Command::kJoinsPanel}, {k::kEnter, false, Command::kFollowJoin},
      {'U', false, Command::kFollowJoin},    {k::kCtrlU, false, Command::kRetrace},
      {k::kF4, false, Command::kExec},       {'O', false, Command::kDos},
      {k::kF1, false, Command::kHelp},       {'X', false, Command::kExit},
      {k::kF2, false, Command::kSave},       {k::kF6, false, Command::kClearClipboard},
      {k::kCtrlR, false, Command::kRedate},  {'Z', false, Command::kNone},
      {'1', false, Command::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::DecodeMainKey(c.code, c.join_mode).command, c.command) << int{c.code};
  }
  // A command alone does not tell the whole result: F4 also sets run_at_once, which E leaves
  // clear, and Shift+Tab carries a direction.
  EXPECT_TRUE(shell::DecodeMainKey(k::kF4, false).run_at_once);
  EXPECT_FALSE(shell::DecodeMainKey('E', false).run_at_once);
  EXPECT_EQ(shell::DecodeMainKey(k::kShiftTab, false).move, session::JoinsMove::kBackward);
}

// The extension decides the kind, 2 for .exe and .com and 3 for .bat, and the name is handed over
// in upper case with its path. Only three letters of the extension count, so "tool.exe2" becomes
// TOOL.EXE, while "name.ex" is refused, as is ".bat" with no name before the dot.
TEST(RecordProgram, OnlyRunnableNamesAreHandedOver) {
  struct {
    const char* program;
    int kind;  // 0: beep, nothing handed over
    const char* handed;
  } const cases[] = {
      {"edit.exe", 2, "EDIT.EXE"},
      {"tool.exe2", 2, "TOOL.EXE"},
      {"setup.bat", 3, "SETUP.BAT"},
      {"c:\\bin\\x.com", 2, "C:\\BIN\\X.COM"},
      {"notes.txt", 0, ""},
      {".bat", 0, ""},
      {"a.bat", 3, "A.BAT"},
      {"noext", 0, ""},
      {"", 0, ""},
      {"name.ex", 0, ""},
  };
  for (const auto& c : cases) {
    const std::optional<shell::ProgramCommand> got = shell::RecordProgramCommand(c.program);
    // A refused name yields no value at all, so there is no kind or program to compare.
    if (c.kind == 0) {
      EXPECT_FALSE(got.has_value()) << c.program;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.program;
    EXPECT_EQ(got->kind, c.kind) << c.program;
    EXPECT_EQ(got->program, c.handed);
  }
}

}  // namespace
