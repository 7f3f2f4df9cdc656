// The help panel in the real programs: the launcher links the built help file into
// C:\QUILLDEX\, where the database program finds it along its PATH.
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// The text of one help record as the build made it.
std::string HelpLine(int subject, int line) {
  const std::string help =
      test_support::ReadFile(std::string(QUILLDEX_BUILD_BIN_DIR) + "/../data/QUILLDEX.HLP");
  const std::string record = help.substr(static_cast<size_t>((10 * (subject - 1) + line) * 48), 48);
  return record.substr(1, static_cast<uint8_t>(record[0]));
}

TEST_F(E2eTest, HelpShowsSubjectsFromTheInstalledHelpFileOnBothScreens) {
  MakeDatabase("D:\\TEST", {{"ONE", "K", 1, 1, 1990, "", ""}});
  const ProcessRun run =
      Run("quilldex", {"D:\\TEST", "/ALL"},
          // The LIST screen first: "?"; then the MAIN screen: the about text, then Get.
          "key H\nkey ?\nsnap list\nkey Esc\nkey M\n"
          "key F1\nsnap about\nkey G\nsnap get\nkey C\nkey X\n");
  EXPECT_EQ(run.exit_code, 0);
  const Snapshot about = Snap("about"), get = Snap("get"), list = Snap("list");
  ASSERT_TRUE(about.ok && get.ok && list.ok);
  EXPECT_TRUE(ShowsText(about, 208, 104, "          QuillDex Personal Database", 8, kBoxFace));
  EXPECT_TRUE(ShowsText(get, 208, 92, HelpLine(3, 0), 8, kBoxFace));
  EXPECT_TRUE(ShowsText(list, 208, 92, HelpLine(32, 0), 8, kBoxFace));
  EXPECT_EQ(Read("trace").find("BEEP"), std::string::npos);
}

}  // namespace
}  // namespace e2e
