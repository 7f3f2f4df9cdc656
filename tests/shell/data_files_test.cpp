// The data files delivered with the program: the help file agrees with its text source and
// has the fixed record format; the backup batch file calls PKZip on the three files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
  const std::string help = SourceFile("data/QUILLDEX.HLP");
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

TEST(DataFiles, BackupBatchFileCallsPkZip) {
  EXPECT_NE(SourceFile("data/QDZIPBAK.BAT").find("PKZIP %1 %2.QDL %2.QDI %2.QDD\r\n"),
            std::string::npos);
  EXPECT_FALSE(SourceFile("data/QUILLDEX.DOC").empty());
}

}  // namespace
