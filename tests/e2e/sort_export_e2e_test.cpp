// Sort and Export in the real program: the list sorted on the LIST screen, the physical sort
// refused with its message while no sorter can be found and handed to the launcher when one
// can, and the export file of the marked items.
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

std::string TextAt(const std::string& record, std::size_t offset) {
  if (offset >= record.size()) return {};
  const auto length = static_cast<unsigned char>(record[offset]);
  return record.substr(offset + 1, length);
}

class SortExportE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    MakeDatabase("D:\\TEST", {{"ONE", "zebra", 1, 1, 1990, "", ""},
                              {"TWO", "apple", 2, 1, 1990, "", ""},
                              {"THREE", "mango", 3, 1, 1990, "", ""}});
  }
};

TEST_F(SortExportE2eTest, ListSortShowsTheListInKeyOrder) {
  EXPECT_EQ(
      Run("qdmain", {"D:\\TEST", "/ALL", kLaunch}, "key S\nkey S\nsnap sorted\nkey Esc\nkey X\n")
          .exit_code,
      0);
  const Snapshot sorted = Snap("sorted");
  ASSERT_TRUE(sorted.ok);
  EXPECT_TRUE(ShowsText(sorted, 40, 90, "apple", kTextColour, kBackground));
}

TEST_F(SortExportE2eTest, FileSortWithoutTheSorterShowsTheMessageAndGoesOn) {
  ASSERT_FALSE(Exists("d/QDSORT.EXE"));
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch},
                "key S\nkey Right\nkey S\nsnap missing\nkey Enter\nkey Esc\nkey X\n")
                .exit_code,
            0);
  const Snapshot missing = Snap("missing");
  ASSERT_TRUE(missing.ok);
  EXPECT_TRUE(
      ShowsText(missing, 40, 112, "Unable to locate \"QDSort.Exe\"", kBackground, kBoxFace));
  EXPECT_FALSE(Exists("d/TEST.TMP"));
  const store::LoadedDatabase db = LoadDatabase("D:\\TEST");
  ASSERT_TRUE(db.readable) << db.error;
  ASSERT_EQ(db.image.index.size(), 3u);
  EXPECT_EQ(db.image.index[0].key.Get(), "zebra");  // the files are as they were
}

TEST_F(SortExportE2eTest, FileSortHandsTheSorterToTheLauncher) {
  WriteStub("d/QDSORT.EXE", "exit 0\n");
  EXPECT_EQ(
      Run("qdmain", {"D:\\TEST", "/ALL", kLaunch}, "key S\nkey Right\nkey Tab\nkey S\n").exit_code,
      69);
  const std::string state = Read("d/TEST.TMP");
  ASSERT_EQ(state.size(), 2897u);
  EXPECT_EQ(state[0], 2);
  EXPECT_EQ(TextAt(state, 1), "D:\\QDSort.Exe");
  EXPECT_EQ(TextAt(state, 52), "D:\\TEST D");
  EXPECT_EQ(state[377], 1);  // re-sorted: the restart runs Autoget
  const std::string list = Read("d/TEST.THL");
  ASSERT_EQ(list.size(), 65032u);
  EXPECT_EQ(list[64002], 0);  // the ItemList was emptied
  EXPECT_EQ(list[64003], 0);
  EXPECT_EQ(InUse("d/TEST.QDL"), 32767);  // closed for the sorter
}

TEST_F(SortExportE2eTest, TheLauncherRunsTheSorterAndStartsTheProgramAgain) {
  WriteStub("d/QDSORT.EXE", "echo \"SORTER [$*]\" >> \"$STUB_LOG\"\n");
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  const ProcessRun run = Run("quilldex", {"D:\\TEST", "/ALL"},
                             "snap first\nkey S\nkey Right\nkey Up\nkey S\nkey Enter\n"
                             "snap again\nkey Esc\nkey X\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Read("stub.log"), "SORTER [D:\\TEST A]\n") << Read("trace");
  EXPECT_FALSE(Exists("d/TEST.TMP"));
  EXPECT_FALSE(Exists("d/TEST.THL"));
  // The restart ran Autoget on the re-sorted files: the list of the three records again.
  const Snapshot again = Snap("again");
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(ShowsText(again, 403, 31, "    3", kTextColour, kBackground));
  EXPECT_EQ(InUse("d/TEST.QDL"), 32767);
}

TEST_F(SortExportE2eTest, ExportWritesTheMarkedItems) {
  // SelectMode, the first item marked, then Export with the defaults.
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch},
                "key L\nkey Enter\nkey E\nkey E\nkey Esc\nkey X\n")
                .exit_code,
            0);
  EXPECT_EQ(Read("d/TEST.CSV"), "\"zebra\",\"01/01/1990\",\"\",\"ONE\",\"\",\"\",\"\",\"\",\"\"");
}

}  // namespace
}  // namespace e2e
