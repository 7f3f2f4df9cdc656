// The data files delivered with the program: the help file the build makes agrees with its
// text source and has the fixed record format, and the build tool refuses a source that does
// not fit; the backup batch file calls PKZip on the three files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_files.h"

namespace {

std::string SourceFile(const std::string& relative) {
  const char* root = std::getenv("QUILLDEX_SOURCE");
  const std::string dir = root != nullptr && *root != '\0' ? root : QUILLDEX_SOURCE_DIR;
  return test_support::ReadFile(dir + "/" + relative);
}

TEST(DataFiles, HelpFileHoldsTheTenLinesOfEverySubject) {
  std::map<int, std::vector<std::string>> subjects;
  std::istringstream text(SourceFile("data/QUILLDEX.HLP.txt"));
  int subject = 0;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("#")) continue;
    if (line.starts_with("@")) {
      subject = std::stoi(line.substr(1));
      continue;
    }
    subjects[subject].push_back(line);
  }
  for (auto& [n, lines] : subjects) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  const std::string help =
      test_support::ReadFile(std::string(QUILLDEX_BUILD_BIN_DIR) + "/../data/QUILLDEX.HLP");
  ASSERT_EQ(help.size(), 32u * 10 * 48);
  for (int n = 1; n <= 32; ++n) {
    ASSERT_LE(subjects[n].size(), 10u) << n;
    for (int i = 0; i < 10; ++i) {
      const std::string record = help.substr(static_cast<std::size_t>((10 * (n - 1) + i) * 48), 48);
      const std::string line = i < static_cast<int>(subjects[n].size()) ? subjects[n][i] : "";
      ASSERT_LE(line.size(), 47u) << n << ":" << i;
      EXPECT_EQ(static_cast<uint8_t>(record[0]), line.size()) << n << ":" << i;
      EXPECT_EQ(record.substr(1, line.size()), line) << n << ":" << i;
    }
  }
}

// The build stops, naming the line, on a source the help panel could not show as written.
TEST(DataFiles, HelpBuildToolRefusesWhatDoesNotFit) {
  const auto dir = test_support::MakeTempDir("quilldex_make_help", "refuses");
  std::string whole;
  for (int n = 1; n <= 32; ++n) {
    whole += "@";
    whole += std::to_string(n);
    whole += " subject\nline one\n";
  }
  struct Case {
    std::string name, source, message;
  };
  const std::vector<Case> cases = {
      {"long", whole + std::string(48, 'x') + "\n", ":65: longer than 47 characters (48)"},
      {"missing", whole.substr(0, whole.find("@32")), "subject 32 is missing"},
      {"twice", whole + "@5 again\n", ":65: subject given twice"},
      {"eleven", whole + "a\na\na\na\na\na\na\na\na\na\n", ":63: more than ten lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = (dir / (c.name + ".txt")).string();
    test_support::WriteFile(source, c.source);
    // Through a shell only to read the tool's standard error beside its exit code.
    const std::string command = test_support::ProgramPath("make_help") + " '" + source + "' '" +
                                (dir / "OUT.HLP").string() + "' 2>&1";
    const test_support::ProcessRun run = test_support::RunProgram("/bin/sh", {"-c", command}, {});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.HLP"));
  }
  test_support::WriteFile((dir / "ok.txt").string(), whole);
  const test_support::ProcessRun ok =
      test_support::RunProgram(test_support::ProgramPath("make_help"),
                               {(dir / "ok.txt").string(), (dir / "OUT.HLP").string()}, {});
  EXPECT_EQ(ok.exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(dir / "OUT.HLP"), 32u * 10 * 48);
  std::filesystem::remove_all(dir);
}

TEST(DataFiles, BackupBatchFileCallsPkZip) {
  EXPECT_NE(SourceFile("data/QDZIPBAK.BAT").find("PKZIP %1 %2.QDL %2.QDI %2.QDD\r\n"),
            std::string::npos);
}

// The manual as the viewer gets it: CR LF lines no wider than 78 columns, covering what a user
// of the suite on Linux needs.
TEST(DataFiles, ManualIsPcTextWithCrLfLines) {
  const std::string manual =
      test_support::ReadFile(std::string(QUILLDEX_BUILD_BIN_DIR) + "/../data/QUILLDEX.DOC");
  ASSERT_FALSE(manual.empty());
  size_t start = 0;
  int lines = 0;
  while (start < manual.size()) {
    const size_t end = manual.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a line without CR LF at byte " << start;
    const std::string line = manual.substr(start, end - start);
    EXPECT_LE(line.size(), 78u) << line;
    EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
    start = end + 2;
    ++lines;
  }
  EXPECT_GT(lines, 300);
  for (const char* section :
       {"GETTING STARTED", "THE LIST SCREEN", "SEARCH, AND SEARCH AND REPLACE", "JOINS",
        "THE PASTE BUFFER", "TRANSFER AND COPY", "BACKUP AND RESTORE", "THE MAINTENANCE PROGRAMS",
        "THE SETTINGS EDITOR QDINI", "THE SETTINGS FILE QUILLDEX.INI", "THE FILES OF A DATABASE",
        "QUILLDEX ON LINUX"}) {
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  }
}

}  // namespace
