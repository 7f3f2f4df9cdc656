// QDMain's command line, one table of parameter lists and what they set.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace shelltest {
namespace {

struct Case {
  std::vector<std::string> params;
  std::string dbas_name;
  bool autoget;
  shell::RangeOption range;
  std::string first, last;
  bool reversed;
  bool launched;
};

using shell::RangeOption;

const Case kCases[] = {
    {{"C:\\DATA\\MYDB"}, "C:\\DATA\\MYDB", true, RangeOption::kNone, "", "", false, false},
    {{"C:\\DATA\\", "L@1995"}, "C:\\DATA\\QUILLDEX", true, RangeOption::kNone, "", "", false, true},
    {{"mydb"}, "D:\\WORK\\MYDB", true, RangeOption::kNone, "", "", false, false},
    {{"\\mydb"}, "D:\\MYDB", true, RangeOption::kNone, "", "", false, false},
    {{"d:mydb"}, "D:\\WORK\\MYDB", true, RangeOption::kNone, "", "", false, false},
    {{"first", "second"}, "D:\\WORK\\SECOND", true, RangeOption::kNone, "", "", false, false},
    {{"/A:5-20"}, "", false, RangeOption::kRange, "5", "20", false, false},
    {{"/a:5-20"}, "", false, RangeOption::kRange, "5", "20", false, false},
    {{"/A:7"}, "", false, RangeOption::kRange, "7", "7", false, false},
    {{"/A:20-5"}, "", false, RangeOption::kRange, "20", "5", false, false},
    {{"/A:0-20"}, "", false, RangeOption::kNone, "", "", false, false},
    {{"/A:5-32001"}, "", false, RangeOption::kNone, "", "", false, false},
    {{"/A:123456-7"}, "", false, RangeOption::kNone, "", "", false, false},
    {{"/A:5-x"}, "", false, RangeOption::kNone, "", "", false, false},
    {{"/ALL"}, "", false, RangeOption::kAll, "", "", false, false},
    {{"/AL"}, "", false, RangeOption::kNone, "", "", false, false},
    {{"/A"}, "", false, RangeOption::kNone, "", "", false, false},
    {{"/D"}, "", true, RangeOption::kNone, "", "", true, false},
    {{"/dx"}, "", true, RangeOption::kNone, "", "", true, false},
    {{"/", "/X", "/Q:1"}, "", true, RangeOption::kNone, "", "", false, false},
    {{"L@"}, "", true, RangeOption::kNone, "", "", false, true},
};

class CommandLineTest : public ShellTest {};

TEST_F(CommandLineTest, ParametersSetTheirItems) {
  for (const Case& c : kCases) {
    const shell::CommandLine line = shell::ParseCommandLine(*machine_, c.params);
    const std::string what = ::testing::PrintToString(c.params);
    EXPECT_EQ(line.dbas_name, c.dbas_name) << what;
    EXPECT_EQ(line.autoget, c.autoget) << what;
    EXPECT_EQ(line.range, c.range) << what;
    if (c.range == RangeOption::kRange) {
      EXPECT_EQ(line.range_first, c.first) << what;
      EXPECT_EQ(line.range_last, c.last) << what;
    }
    EXPECT_EQ(line.reversed_date_style, c.reversed) << what;
    EXPECT_EQ(line.launched, c.launched) << what;
  }
}

// Host paths become DOS paths before anything looks at them, and a full DOS path stays one; a
// name outside ASCII arrives in UTF-8 and ends up in the PC character set once ("é" is 130
// there), never converted twice.
TEST_F(CommandLineTest, HostPathsBecomeDosNamesInThePcCharacterSet) {
  const std::string d = Host("d").string();
  struct {
    std::string param;
    std::string dbas_name;
  } const cases[] = {
      {d + "/WORK/Café/mydb", "D:\\WORK\\CAF\x82\\MYDB"},
      {"./Café/mydb", "D:\\WORK\\CAF\x82\\MYDB"},
      {d + "/notes/", "D:\\NOTES\\QUILLDEX"},
      {"D:\\Café", "D:\\CAF\x82"},
      // The launcher's full DOS path: its "/" is part of the name, left for the name check.
      {"D:\\WORK\\/x", "D:\\WORK\\/X"},
  };
  for (const auto& c : cases) {
    const shell::CommandLine line = shell::ParseCommandLine(*machine_, {c.param, "L@1"});
    EXPECT_EQ(line.dbas_name, c.dbas_name) << c.param;
    EXPECT_TRUE(line.autoget) << c.param;  // an absolute host path is no "/A" option
    EXPECT_FALSE(line.reversed_date_style) << c.param;
  }
}

TEST_F(CommandLineTest, OverlongTextsAreCutOrDropped) {
  const std::string path79 = "C:\\" + std::string(70, 'P') + "\\Q.EXE";
  ASSERT_EQ(path79.size(), 79u);
  shell::CommandLine line =
      shell::ParseCommandLine(*machine_, {"L@" + std::string(30, '7'), "I@" + path79});
  EXPECT_EQ(line.launch_mark, std::string(16, '7'));
  EXPECT_EQ(line.program_path, path79);
  // A longer program path would name another directory when cut: it is dropped.
  line = shell::ParseCommandLine(*machine_, {"L@1", "I@" + path79 + "X"});
  EXPECT_TRUE(line.program_path.empty());
  // A long range text is refused, never read past its five characters.
  line = shell::ParseCommandLine(*machine_, {"/A:1-" + std::string(300, '9')});
  EXPECT_EQ(line.range, RangeOption::kNone);
}

}  // namespace
}  // namespace shelltest
