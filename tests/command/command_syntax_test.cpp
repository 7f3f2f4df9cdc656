// The command-line reading that process runs cannot reach easily: where the command word ends,
// and the corners of %-substitution and IF.
#include "stand_ins/command_syntax.h"

#include <gtest/gtest.h>

namespace stand_ins {
namespace {

TEST(CommandSyntax, BuiltinWordEndsAtFirstNonLetter) {
  struct {
    const char* line;
    Builtin builtin;
    const char* word;
    const char* tail;
  } cases[] = {
      {"ECHO.", Builtin::Echo, "ECHO", "."},
      {"cd\\", Builtin::Cd, "cd", "\\"},
      {"CD..", Builtin::Cd, "CD", ".."},
      {"ECHO1", Builtin::None, "ECHO1", ""},
      {"REMARK x", Builtin::None, "REMARK", " x"},
      {"C:", Builtin::None, "C:", ""},
      {"C:\\BIN\\COPY.EXE a", Builtin::None, "C:\\BIN\\COPY.EXE", " a"},
      {"PKZIP/X a", Builtin::None, "PKZIP", "/X a"},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = ParseCommand(c.line);
    EXPECT_EQ(parsed.builtin, c.builtin) << c.line;
    EXPECT_EQ(parsed.word, c.word) << c.line;
    EXPECT_EQ(parsed.tail, c.tail) << c.line;
  }
}

TEST(CommandSyntax, EchoOnOffOnlyAfterBlank) {
  EXPECT_EQ(ParseEcho("  off ").kind, EchoAction::Kind::SetOff);
  EXPECT_EQ(ParseEcho(" On").kind, EchoAction::Kind::SetOn);
  EXPECT_EQ(ParseEcho("   ").kind, EchoAction::Kind::ShowState);
  const EchoAction dotted = ParseEcho(".off");
  EXPECT_EQ(dotted.kind, EchoAction::Kind::Print);
  EXPECT_EQ(dotted.text, "off");
}

TEST(CommandSyntax, PercentSubstitution) {
  const std::vector<std::string> parameters{"T.BAT", "A"};
  const auto env = [](std::string_view name) -> std::optional<std::string> {
    if (name == "HOME") return "C:\\X";
    return std::nullopt;
  };
  struct {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"%1%2%9", "A"},   {"50%", "50"},       {"%home%\\Y", "C:\\X\\Y"},
      {"%UNSET%.", "."}, {"a %% b", "a % b"}, {"% lone", " lone"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandBatchLine(c.line, parameters, env), c.expanded);

  // A line that would outgrow the bound is cut at it, wherever the growth comes from.
  const std::vector<std::string> long_ones{"T.BAT", std::string(5000, 'p')};
  const auto long_env = [](std::string_view) -> std::optional<std::string> {
    return std::string(5000, 'e');
  };
  for (const char* line : {"%1%1", "x %1 %1 %1", "%A%%B%", "%1%A%"}) {
    const std::string expanded = ExpandBatchLine(line, long_ones, long_env);
    EXPECT_EQ(expanded.size(), kMaxExpandedLineBytes) << line;
  }
}

TEST(CommandSyntax, IfForms) {
  auto level = ParseIf(" NOT ERRORLEVEL 2 GOTO end");
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->negate);
  EXPECT_EQ(level->kind, IfCommand::Kind::Errorlevel);
  EXPECT_EQ(level->level, 2);
  EXPECT_EQ(level->command, "GOTO end");

  // NOT and ERRORLEVEL are ordinary strings when "==" follows them.
  auto compare = ParseIf(" NOT==NOT ECHO same");
  ASSERT_TRUE(compare);
  EXPECT_FALSE(compare->negate);
  EXPECT_EQ(compare->left, "NOT");
  EXPECT_EQ(compare->right, "NOT");

  auto spaced = ParseIf(" \"a b\" == \"a b\" ECHO x");
  ASSERT_TRUE(spaced);
  EXPECT_EQ(spaced->left, "\"a b\"");
  EXPECT_EQ(spaced->right, "\"a b\"");
  EXPECT_EQ(spaced->command, "ECHO x");

  EXPECT_FALSE(ParseIf(" ==x ECHO y"));  // an empty side, as an unset %1 leaves it
  EXPECT_FALSE(ParseIf(" ERRORLEVEL 1"));
}

// `command /C` rebuilds its line from the arguments the DOS layer split: what was grouped
// in quotes is quoted again; one argument is a whole line as a host shell passes it.
TEST(CommandSyntax, CommandLineFromArguments) {
  struct {
    std::vector<std::string> arguments;
    const char* line;
  } cases[] = {
      {{}, ""},
      {{"ECHO a > b"}, "ECHO a > b"},
      {{"copy", "C:\\DB\\MYDB.QDI", "C:\\BACK\\MYDB.QDI"},
       "copy C:\\DB\\MYDB.QDI C:\\BACK\\MYDB.QDI"},
      {{"COPY", "C:\\MY DIR\\A", "B"}, "COPY \"C:\\MY DIR\\A\" B"},
      {{"X.BAT", "", "y\tz"}, "X.BAT \"\" \"y\tz\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineOfArguments(c.arguments), c.line) << c.line;
}

}  // namespace
}  // namespace stand_ins
