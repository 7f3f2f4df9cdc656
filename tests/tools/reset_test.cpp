// The reset program end to end, and the maintenance programs' keys from a script.
#include "store/values.h"
#include "tests/support/temp_files.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

class ResetTest : public ToolsTest {};

// The flag is written whatever it was; only the LookupFile is needed; nothing else changes.
TEST_F(ResetTest, ClearsTheFlagWithOnlyTheLookupFileAndChangesNothingElse) {
  Image image = RandomImage(9, {.slots = 50});
  image.lookup.in_use = store::kInUse;
  WriteImage(D(), "TEST", image);
  std::filesystem::remove(D() / "TEST.QDD");
  const Files before = ReadFiles(D(), "TEST");
  ASSERT_EQ(Run("qdreset", {"d:\\test.qdl"}).exit_code, 0);
  EXPECT_EQ(InUse("TEST"), 32767);
  Files after = ReadFiles(D(), "TEST");
  EXPECT_EQ(after.index, before.index);
  after.lookup[1470] = before.lookup[1470];
  after.lookup[1471] = before.lookup[1471];
  EXPECT_EQ(after.lookup, before.lookup);
  // Again, on a flag already clear: the same bytes.
  const Files reset = ReadFiles(D(), "TEST");
  ASSERT_EQ(Run("qdreset", {"D:\\TEST"}).exit_code, 0);
  EXPECT_EQ(ReadFiles(D(), "TEST"), reset);
}

// After a reset, a Database that was claimed by a program that ended is sound again, and the
// condensing program takes it.
TEST_F(ResetTest, ADatabaseLeftInUseCanBeTrimmedAfterAReset) {
  Image image = RandomImage(4, {.slots = 120});
  image.lookup.in_use = store::kInUse;
  WriteImage(D(), "TEST", image);
  EXPECT_EQ(Run("qdtrim", {"D:\\TEST"}).exit_code, 1);
  ASSERT_EQ(Run("qdreset", {"D:\\TEST"}).exit_code, 0);
  EXPECT_TRUE(CheckProblems("TEST").empty());
  EXPECT_EQ(Run("qdtrim", {"D:\\TEST"}).exit_code, 0);
  EXPECT_TRUE(CheckProblems("TEST").empty());
}

// The restore's questions take their keys from the script when one is set.
TEST_F(ResetTest, TheRestoreQuestionsTakeTheirKeysFromTheScript) {
  std::filesystem::create_directories(D() / "BACK");
  WriteImage(D() / "BACK", "MYDB", RandomImage(2, {.slots = 30}));
  WriteImage(D(), "MYDB", RandomImage(3, {.slots = 30}));
  const auto run = Run("qdrestor", {"D:\\BACK\\MYDB", "D:\\"}, "n", "key y\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Restore completed."), std::string::npos) << run.out;
  EXPECT_EQ(ReadFiles(D(), "MYDB"), ReadFiles(D() / "BACK", "MYDB"));
}

}  // namespace
}  // namespace tools_test
