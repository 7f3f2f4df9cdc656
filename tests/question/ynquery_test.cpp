// YnQuery as the user meets it: the program run with arguments, keys from a script or piped
// standard input, what it prints and the errorlevel it ends with.
#include "question/ynquery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string trace;
};

class YnQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = test_support::ProgramPath("ynquery");
    dir_ = test_support::MakeTempDir("ynquery_test");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // script: lines for QUILLDEX_SCRIPT_FD, or nullptr to pipe `piped` into standard input.
  Outcome Start(const std::vector<std::string>& args, const char* script,
                const std::string& piped) {
    const std::string trace = (dir_ / "trace.txt").string();
    fs::remove(trace);
    // Standard input is a pipe either way: empty (at its end at once) when scripted.
    test_support::ChildSetup setup{.env = {{"QUILLDEX_TRACE", trace}}, .stdin_bytes = piped};
    if (script != nullptr) setup.script = {(dir_ / "script.txt").string(), script};
    const test_support::ProcessRun child = test_support::RunProgram(program_, args, setup);
    return {child.exit_code, child.out, test_support::ReadFile(trace)};
  }
  Outcome Scripted(const std::vector<std::string>& args, const char* script) {
    return Start(args, script, "");
  }
  Outcome Piped(const std::vector<std::string>& args, const std::string& keys) {
    return Start(args, nullptr, keys);
  }

  std::string program_;
  fs::path dir_;
};

struct AnswerCase {
  const char* script;  // scripted keys
  std::string piped;   // the same keys as standard input bytes
  int exit_code;
};

const AnswerCase kAnswers[] = {
    {"key y\n", "y", 1},
    {"key Y\n", "Y", 1},
    {"key n\n", "n", 0},
    {"key N\n", "N", 0},
    {"key Esc\n", "\x1b", 0},
    // F1, Up, other letters, digits, Enter, a click: all ignored until the answer.
    {"key F1\nkey Up\ntype abc1 \nkey Enter\nclick 3 4\nkey y\n", std::string("\0;\0Habc1 \ny", 11),
     1},
    {"key F10\nkey PgDn\nkey q\nkey Esc\n", std::string("\0D\0Qq\x1b", 6), 0},
    // An extended key whose scan code is the letter Y's character is not Y.
    {"key Shift-Tab\nkey n\n", std::string("\0Yn", 3), 0},
};

TEST_F(YnQueryTest, AnswersGiveTheirErrorlevel) {
  for (const AnswerCase& c : kAnswers) {
    const Outcome scripted = Scripted({"Continue?", "(Y/N)"}, c.script);
    EXPECT_EQ(scripted.exit_code, c.exit_code) << c.script;
    EXPECT_EQ(scripted.out, "Continue? (Y/N) \n") << c.script;
    EXPECT_EQ(scripted.trace, test_support::Numbered("EXIT ", c.exit_code) + "\n") << c.script;
    const Outcome piped = Piped({"Continue?", "(Y/N)"}, c.piped);
    EXPECT_EQ(piped.exit_code, c.exit_code) << c.script;
    EXPECT_EQ(piped.out, "Continue? (Y/N) \n") << c.script;
  }
}

TEST_F(YnQueryTest, SilentMarkAsksWithoutPrinting) {
  const Outcome run = Scripted({"\u00AC", "secret"}, "key x\nkey Y\n");  // UTF-8 of PC char 170
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "\n");
}

TEST_F(YnQueryTest, QuestionIsConvertedBothWays) {
  const Outcome run = Piped({"Caf\u00E9", "\u2554\u2550\u2557?"}, "n");
  EXPECT_EQ(run.out, "Caf\u00E9 \u2554\u2550\u2557? \n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(YnQueryTest, HelpTextExactly) {
  const std::string help =
      "\n"
      "     Syntax: YNQUERY a question  (\"\u00AC\" prevents querying)\n"
      "     ---------------------------------------------------\n"
      "     Valid answers are y/Y, or n/N/Esc (for Yes or No)\n"
      "     On Yes, errorlevel is set to 1 (= true); on No, to\n"
      "     zero.  Batch files can test this, eg -\n"
      "       :LOOP\n"
      "       YnQuery Do you want to continue yet? (Y/N/Esc)\n"
      "       if errorlevel 1 goto YES\n"
      "       if not errorlevel 1 goto LOOP   {not YES = NO}\n"
      "     YnQuery can function as a resilient pause mechanism\n"
      "     ---------------------------------------------------\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/?"}, {"?"}}) {
    const Outcome run = Scripted(args, "");  // the help waits for nothing
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, help);
    EXPECT_EQ(run.trace, "EXIT 0\n");
  }
}

TEST_F(YnQueryTest, HelpMarkWithMoreWordsIsAQuestion) {
  const Outcome run = Scripted({"/?", "now"}, "key y\n");
  EXPECT_EQ(run.out, "/? now \n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Scripted({"/?x"}, "key y\n").out, "/?x \n");
}

TEST_F(YnQueryTest, UsedUpScriptEndsWith86) {
  const Outcome run = Scripted({"Go?"}, "key F1\nkey x\n");
  EXPECT_EQ(run.exit_code, 86);
  EXPECT_EQ(run.out, "Go? ");
  EXPECT_EQ(run.trace, "EXIT 86\n");
}

TEST_F(YnQueryTest, EndOfInputIsNo) {
  const Outcome run = Piped({"Go?"}, "xz");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Go? \n");
  EXPECT_EQ(run.trace, "EXIT 0\n");
}

TEST(BuildQuestion, WordsEachFollowedByOneBlankUpTo255) {
  EXPECT_EQ(question::BuildQuestion({"a", "b"}), "a b ");
  EXPECT_EQ(question::BuildQuestion({""}), " ");
  const std::string long_word(300, 'w');
  EXPECT_EQ(question::BuildQuestion({long_word}), std::string(255, 'w'));
  EXPECT_EQ(question::BuildQuestion({std::string(254, 'x'), "y"}), std::string(254, 'x') + " ");
}

}  // namespace
