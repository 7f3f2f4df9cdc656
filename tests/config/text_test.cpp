/*
 * Checks the small text helpers: upper-casing, trimming, two-digit numbers, name checks and the
 * count of marked entries. The tests are independent and share no state; the name checks run
 * through tables of accepted and refused input.
 */
#include "config/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Text, UpperCaseTouchesOnlyPlainLetters) {
  // 0x81 and 0xA4 are small accented letters in the PC character set, yet they must pass through
  // unchanged.
  EXPECT_EQ(config::UpperCase("abc xyz 09 {}\x81\xa4"), "ABC XYZ 09 {}\x81\xa4");
}

TEST(Text, TrimRemovesOnlyBlanksOnItsSide) {
  EXPECT_EQ(config::TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(config::TrimRight("  a b  "), "  a b");
  EXPECT_EQ(config::TrimLeft("\ta"), "\ta");
  EXPECT_EQ(config::TrimLeft("   "), "");
  EXPECT_EQ(config::TrimRight("   "), "");
}

TEST(Text, TwoDigits) {
  EXPECT_EQ(config::TwoDigits(0), "00");
  EXPECT_EQ(config::TwoDigits(5), "05");
  EXPECT_EQ(config::TwoDigits(12), "12");
  // Two digits are a minimum width: a longer number is written in full, not cut.
  EXPECT_EQ(config::TwoDigits(1999), "1999");
}

TEST(Text, ValidDatabaseName) {
  struct Case {
    const char* spec;
    bool valid;
  };
  // The 0x81 literal is split because D and B are hex digits and would otherwise be taken into the
  // escape.
  const Case cases[] = {
      {"C:\\DATA\\MYDB", true},
      {"c:\\data\\my_db~1", true},
      {"C:\\DATA\\MYDB.QDL", true},          // the extension is not looked at
      {"C:\\DATA\\ABCDEFGH+", true},         // only the first 8 characters count
      {"C:\\DATA\\!#$%&'()-@^_{}~`", true},  // every sign; first 8 taken
      {"C:\\DATA\\MY DB", false},
      {"C:\\DATA\\MY+DB", false},
      {"C:\\DATA\\\x81"
       "DB",
       false},
      {"D:MYDB", true},       // the drive is not part of the name
      {"C:\\DATA\\", false},  // no name at all
      {"C:\\DATA\\.QDL", false},
  };
  for (const Case& c : cases) EXPECT_EQ(config::ValidDatabaseName(c.spec), c.valid) << c.spec;
}

TEST(Text, ValidFileName) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"export.txt", true},
      {"EXPORT.TEXT", false},
      {"ABCDEFGH", true},
      {"ABCDEFGHI", false},
      {"", false},
      {"A.", true},
      {"A.B.C", false},
      {".TXT", false},
      {"MY FILE.TXT", false},
      {"C:\\X.TXT", false},
      {"(1)-@.{}~", true},
  };
  for (const Case& c : cases) EXPECT_EQ(config::ValidFileName(c.name), c.valid) << c.name;
}

TEST(Text, CountSelectedCountsMarkedPositionsUpToTheCount) {
  std::vector<uint8_t> marks(32000, 0);
  // Marks stand at 0, 2, 9 and 31999. A count of 10 covers positions 0 to 9 and finds three; a
  // count of 9 stops before position 9 and finds two.
  marks[0] = marks[2] = marks[9] = marks[31999] = 1;
  EXPECT_EQ(config::CountSelected(marks, 10), 3);
  EXPECT_EQ(config::CountSelected(marks, 9), 2);
  EXPECT_EQ(config::CountSelected(marks, 0), 0);
  EXPECT_EQ(config::CountSelected(marks, -4), 0);
  EXPECT_EQ(config::CountSelected(marks, 40000), 4);  // limited to the block
}

}  // namespace
