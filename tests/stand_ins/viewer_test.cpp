// qdview with its output going to a pipe: the file's PC characters as UTF-8, no carriage
// returns, nothing after the end-of-file mark.
#include "tests/stand_ins/drive_fixture.h"

namespace {

using ViewerTest = stand_ins_test::DriveFixture;

TEST_F(ViewerTest, PrintsConvertedTextUpToEndOfFileMark) {
  Write("WORK/MYDB.LST",
        "caf\x82 \xC4\xC4\r\nline 2\r\n\x1a"
        "garbage after the mark\r\n");
  const stand_ins_test::ProcessRun run = Run("qdview", {"MYDB.LST"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "caf\u00e9 \u2500\u2500\nline 2\n");
}

TEST_F(ViewerTest, HostPathAndMissingFile) {
  Write("WORK/A.TXT", "x\r\n");
  EXPECT_EQ(Run("qdview", {Host("WORK/A.TXT")}).out, "x\n");
  const stand_ins_test::ProcessRun missing = Run("qdview", {"NONE.TXT"});
  EXPECT_EQ(missing.exit_code, 2);
}

}  // namespace
