// The settings editor as the user runs it: its command line and texts before graphics, and a
// scripted session whose saved colours, labels, date style and beep the database program uses
// at its next start.
#include <string>

#include "config/settings.h"
#include "settings_editor/editor_layout.h"
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, QdIniCommandLineTextsBeforeGraphics) {
  // No QDMain.Exe in D:\ or along the path given.
  env_["QUILLDEX_PATH"] = "D:\\NOWHERE";
  ProcessRun run = Run("qdini", {}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "\nERROR: Could not locate QDMain.Exe (run \"QDIni ?\" for help)\n");

  run = Run("qdini", {"D:\\NO DIR"}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "\nERROR: Could not change to specified directory (run \"QDIni ?\" for help)\n");

  run = Run("qdini", {"?"}, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("\n     Syntax:     QDIni  <Enter>\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("     Example:    QDIni  C:\\QuillDex         <Enter>\n"),
            std::string::npos);
  EXPECT_FALSE(Exists("d/QUILLDEX.INI"));

  // Directories with blanks and beyond ASCII, as DOS paths and as host paths.
  fs::create_directories(root_ / "d" / "MY DIR");
  fs::create_directories(root_ / "d" / "caf\xC3\xA9");
  for (const std::string& dir :
       {std::string("D:\\MY DIR"), (root_ / "d" / "caf\xC3\xA9").string() + "/"}) {
    run = Run("qdini", {dir}, "key X\nkey Y\n");
    EXPECT_EQ(run.exit_code, 0) << dir;
    EXPECT_EQ(run.out, "") << dir;
  }
  EXPECT_EQ(Read("d/MY DIR/QUILLDEX.INI").size(), Read("d/caf\xC3\xA9/QUILLDEX.INI").size());
  EXPECT_TRUE(Exists("d/MY DIR/QUILLDEX.INI"));
  EXPECT_TRUE(Exists("d/caf\xC3\xA9/QUILLDEX.INI"));
}

TEST_F(E2eTest, ColoursLabelsDatesAndBeepsSavedByQdIniAreWhatQdMainUses) {
  // QDMain.Exe found in D:\ names the file beside it.
  Write("d/QDMAIN.EXE", "");
  const std::string script =
      // Colors: Basic Background green, OnScreen Underlining light red, by clicks.
      "key C\nclick 100 85\nclick 385 95\nclick 100 192\nclick 315 200\nkey A\n"
      // Field names: Supp1 becomes "Where:".
      "key F\nkey 5\nkey Home\nkey Ctrl-Y\ntype Where:\nkey Enter\nkey A\n"
      // General: US dates; Sound: 880 Hz for 35 ms.
      "key G\nkey 1\nkey A\n"
      "key S\nkey 1\nkey Home\nkey Ctrl-Y\ntype 880\nkey Enter\n"
      "key 2\nkey Home\nkey Ctrl-Y\ntype 35\nkey Enter\nkey A\n"
      // Leave and save.
      "key X\nkey Y\n";
  ASSERT_EQ(Run("qdini", {}, script).exit_code, 0);
  const std::string saved = Read("d/QUILLDEX.INI");
  EXPECT_NE(saved.find("\r\nBasicBackGround=Green\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nUnderLines=LightRed\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nLine-Supp1=Where:\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nBeepFrequency=880\r\nBeepLength=35\r\n"), std::string::npos);
  EXPECT_FALSE(Exists("d/QUILLDEX.IN$"));

  // Mod without a record is refused with the beep.
  EXPECT_EQ(
      Run("qdmain", {"D:\\TEST", kLaunch, "I@D:\\QDMAIN.EXE"}, "snap main\nkey M\n").exit_code, 86);
  const Snapshot main = Snap("main");
  ASSERT_TRUE(main.ok);
  EXPECT_TRUE(ShowsText(main, 360, 85, "Where:", 12, 2));
  EXPECT_TRUE(ShowsText(main, 360, 100, "Supp 2:", 12, 2));
  EXPECT_TRUE(ShowsText(main, kCaptionRightX, kCaptionY, "12-21-1995/ ", kMessageColour, 2));
  EXPECT_NE(Read("trace").find("BEEP 880 35"), std::string::npos) << Read("trace");
}

TEST_F(E2eTest, QdIniLeftWithoutSavingKeepsTheFileByteForByte) {
  const std::string odd = "  [quilldex] kept as written\r\n; a comment\r\nlistingmargin=75\r\n";
  Write("d/QUILLDEX.INI", odd);
  ASSERT_EQ(Run("qdini", {"D:\\"}, "key G\nkey 1\nkey A\nkey X\nkey N\n").exit_code, 0);
  EXPECT_EQ(Read("d/QUILLDEX.INI"), odd);
  EXPECT_NE(Read("trace").find("EXIT 0"), std::string::npos);
}

TEST_F(E2eTest, QdIniColorsPanelSnapshotsBeforeAndAfterAChange) {
  // Dimmed Text (element 7) given Light Magenta (13) by keys, Basic Background Brown (6).
  const std::string script =
      "key C\nsnap before\n"
      "key Up\nkey Up\nkey Tab\nkey Down\nkey Down\nkey Down\nkey Enter\n"
      "key Tab\nkey Down\nkey Down\nkey Tab\nkey Up\nkey Up\nkey Right\nkey Enter\n"
      "snap after\nkey A\nkey X\nkey Y\n";
  ASSERT_EQ(Run("qdini", {"D:\\"}, script).exit_code, 0);
  const Snapshot before = Snap("before");
  const Snapshot after = Snap("after");
  ASSERT_TRUE(before.ok && after.ok);
  const auto centre = [](const Snapshot& shot, ui::Rect r) {
    return shot.At((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
  };
  EXPECT_EQ(before.At(qdini::kBackgroundSampleX, qdini::kBackgroundSampleY), 1);
  EXPECT_EQ(centre(before, qdini::ElementSwatch(7)), 7);
  EXPECT_EQ(centre(before, qdini::ElementSwatch(0)), 1);
  EXPECT_EQ(after.At(qdini::kBackgroundSampleX, qdini::kBackgroundSampleY), 6);
  EXPECT_EQ(centre(after, qdini::ElementSwatch(7)), 13);
  EXPECT_EQ(centre(after, qdini::ElementSwatch(0)), 6);
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(centre(before, qdini::ColourCell(colour)), colour);
    EXPECT_EQ(centre(after, qdini::ColourCell(colour)), colour);
  }
  const std::string saved = Read("d/QUILLDEX.INI");
  EXPECT_NE(saved.find("\r\nBasicBackGround=Brown\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nDimmedText=LightMagenta\r\n"), std::string::npos);
}

}  // namespace
}  // namespace e2e
