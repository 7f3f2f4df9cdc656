// Restores end to end, with the real archivers and command interpreter.
#include <algorithm>

#include "tests/support/temp_files.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

// A test passes when the three files in the destination equal original_, one random database kept
// as file bytes. SetUp leaves BACK, the source, and DEST, the usual destination, empty; a test
// then fills BACK through PlainBackup, ZippedBackup or both.
class RestoreTest : public ToolsTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first: it sets root_ and makes the directory that D() names.
    ToolsTest::SetUp();
    original_ = Encode(RandomImage(5, {.slots = 300}));
    std::filesystem::create_directories(D() / "BACK");
    std::filesystem::create_directories(D() / "DEST");
  }
  void PlainBackup() {
    test_support::WriteFile(D() / "BACK" / "MYDB.QDL", original_.lookup);
    test_support::WriteFile(D() / "BACK" / "MYDB.QDI", original_.index);
    test_support::WriteFile(D() / "BACK" / "MYDB.QDD", original_.data);
  }
  // The archive as the backup batch file makes it: PKZIP %1 %2.QDL %2.QDI %2.QDD.
  void ZippedBackup(const std::vector<std::string>& more = {}) {
    // The files go into SRC, not BACK, so that BACK holds only the archive unless PlainBackup is
    // called as well.
    std::filesystem::create_directories(D() / "SRC");
    test_support::WriteFile(D() / "SRC" / "MYDB.QDL", original_.lookup);
    test_support::WriteFile(D() / "SRC" / "MYDB.QDI", original_.index);
    test_support::WriteFile(D() / "SRC" / "MYDB.QDD", original_.data);
    std::vector<std::string> args = {"D:\\BACK\\MYDB.ZBK", "D:\\SRC\\MYDB.QDL", "D:\\SRC\\MYDB.QDI",
                                     "D:\\SRC\\MYDB.QDD"};
    args.insert(args.end(), more.begin(), more.end());
    ASSERT_EQ(Run("pkzip", args).exit_code, 0);
  }
  // Runs the program as Run does, but with QUILLDEX_TRACE set, which Run unsets, and returns the
  // trace text; the exit code therefore comes back through the pointer.
  std::string Traced(const std::string& program, const std::vector<std::string>& args,
                     const std::string& keys, int* exit_code) {
    const std::filesystem::path trace = root_ / "trace";
    // Removed first, so that the text read below cannot be left over from an earlier call in the
    // same test.
    std::filesystem::remove(trace);
    test_support::ChildSetup setup{.cwd = D().string(), .env = Environment()};
    setup.env["QUILLDEX_TRACE"] = trace.string();
    setup.unset = {"QUILLDEX_SCRIPT_FD", "COMSPEC", "QUILLDEX_PATH"};
    setup.stdin_bytes = keys;
    *exit_code =
        test_support::RunProgram(test_support::ProgramPath(program), args, setup).exit_code;
    return test_support::ReadFile(trace);
  }
  Files original_;
};

TEST_F(RestoreTest, FromTheArchiveOfTheBackupAndFromPlainCopiesTheFilesComeBackByteForByte) {
  ZippedBackup();
  int code = -1;
  const std::string trace = Traced("qdrestor", {"D:\\BACK\\MYDB", "D:\\DEST"}, "", &code);
  EXPECT_EQ(code, 0);
  // No question with only the archive there; PKUnZip gets the archive and the directory.
  EXPECT_NE(trace.find("EXEC C:\\QUILLDEX\\PKUNZIP.EXE D:\\BACK\\MYDB.ZBK D:\\DEST"),
            std::string::npos)
      << trace;
  EXPECT_EQ(ReadFiles(D() / "DEST", "MYDB"), original_);

  // DEST is emptied so that files from the first restore cannot satisfy the second comparison or
  // raise the question about an existing database.
  std::filesystem::remove_all(D() / "DEST");
  std::filesystem::create_directories(D() / "DEST");
  // With the archive gone only the plain copies remain, so the run needs no Z or U answer.
  std::filesystem::remove(D() / "BACK" / "MYDB.ZBK");
  PlainBackup();
  EXPECT_EQ(Run("qdrestor", {"D:\\BACK\\MYDB", "D:\\DEST\\"}).exit_code, 0);
  EXPECT_EQ(ReadFiles(D() / "DEST", "MYDB"), original_);
}

TEST_F(RestoreTest, WithBothKindsTheAnswerChoosesAndTheHandOffFilesAreErased) {
  ZippedBackup();
  PlainBackup();
  // One small and one capital letter, to cover both cases. In the second pass the first pass's
  // files are still in DEST, and the "y" after the letter answers the question about them.
  for (const char* key : {"z", "U"}) {
    SCOPED_TRACE(key);
    test_support::WriteFile(D() / "DEST" / "MYDB.TMP", "state");
    test_support::WriteFile(D() / "DEST" / "MYDB.THL", "list");
    int code = -1;
    const std::string trace =
        Traced("qdrestor", {"D:\\BACK\\MYDB", "D:\\DEST"}, std::string(key) + "y", &code);
    EXPECT_EQ(code, 0);
    // Each check compares two truth values: "z" must show PKUNZIP and no copy, "U" a copy and no
    // PKUNZIP.
    EXPECT_EQ(trace.find("PKUNZIP") != std::string::npos, key[0] == 'z') << trace;
    EXPECT_EQ(trace.find("COMMAND.COM /C copy") != std::string::npos, key[0] == 'U') << trace;
    EXPECT_EQ(ReadFiles(D() / "DEST", "MYDB"), original_);
    EXPECT_FALSE(std::filesystem::exists(D() / "DEST" / "MYDB.TMP"));
    EXPECT_FALSE(std::filesystem::exists(D() / "DEST" / "MYDB.THL"));
  }
}

// A root destination keeps its backslash, and the Database lands in that root.
TEST_F(RestoreTest, ARootDestinationGetsTheDatabaseWithOneBackslash) {
  PlainBackup();
  std::filesystem::create_directories(root_ / "e");
  // Run maps only drive D:, so this run is set up by hand with E: added to the environment.
  test_support::ChildSetup setup{.cwd = D().string(), .env = Environment()};
  setup.env["QUILLDEX_DRIVE_E"] = (root_ / "e").string();
  setup.unset = {"QUILLDEX_SCRIPT_FD", "COMSPEC", "QUILLDEX_PATH", "QUILLDEX_TRACE"};
  const auto run = test_support::RunProgram(test_support::ProgramPath("qdrestor"),
                                            {"D:\\BACK\\MYDB", "E:\\"}, setup);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(ReadFiles(root_ / "e", "MYDB"), original_);
}

// An archive that would write other files, or write outside the destination, is refused
// before PKUnZip runs: nothing appears in the destination.
TEST_F(RestoreTest, AnArchiveHoldingOtherNamesOrPathsIsRefused) {
  std::filesystem::create_directories(D() / "SRC");
  test_support::WriteFile(D() / "SRC" / "QUILLDEX.INI", "[x]");
  ZippedBackup({"D:\\SRC\\QUILLDEX.INI"});
  auto run = Run("qdrestor", {"D:\\BACK\\MYDB", "D:\\DEST"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("QDRESTOR Error: The archive holds other files"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(D() / "DEST"));

  ZippedBackup();
  std::string zip = test_support::ReadFile(D() / "BACK" / "MYDB.ZBK");
  // Both names have 8 characters, so all lengths and offsets in the archive stay right. A zip
  // holds each name in its local header and again in the central directory, hence the loop; it
  // ends because each replacement removes the match.
  for (std::size_t at = zip.find("MYDB.QDL"); at != std::string::npos; at = zip.find("MYDB.QDL")) {
    zip.replace(at, 8, "../B.QDL");
  }
  test_support::WriteFile(D() / "BACK" / "MYDB.ZBK", zip);
  run = Run("qdrestor", {"D:\\BACK\\MYDB", "D:\\DEST"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(std::filesystem::is_empty(D() / "DEST"));
  // From D:\DEST the name ../B.QDL leads to D:\B.QDL, so that is where an escaped file would
  // appear.
  EXPECT_FALSE(std::filesystem::exists(D() / "B.QDL"));
}

}  // namespace
}  // namespace tools_test
