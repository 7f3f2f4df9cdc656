// The real qdmain and quilldex programs driven by scripts: the refusal without the launcher,
// a new Database created and erased again, a record added and saved, a second start refused
// while the first holds the Database, and a DOS shell round trip through the launcher.
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

constexpr char kLaunch[] = "L@1995122114302500";
constexpr uint8_t kBackground = 1, kTextColour = 15, kMessageColour = 14, kBoxFace = 7;

TEST_F(E2eTest, QdMainRefusesToRunWithoutTheLauncher) {
  const ProcessRun run = Run("qdmain", {"C:\\DATA\\MYDB"}, "snap never\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "\nQDMain cannot be run directly - run QuillDex instead.\n");
  EXPECT_NE(Read("trace").find("EXIT 0"), std::string::npos);
  EXPECT_FALSE(Exists("snaps/never.png"));
}

TEST_F(E2eTest, WithoutGraphicsQdMainEndsWithExitCode1) {
  unset_ = {"QUILLDEX_VIDEO", "DISPLAY", "WAYLAND_DISPLAY"};
  env_["SDL_VIDEODRIVER"] = "no-such-driver";
  const ProcessRun run = Run("qdmain", {"D:\\TEST", kLaunch}, "");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(run.out.empty());  // the graphics error text
  EXPECT_FALSE(Exists("d/TEST.QDL"));
}

TEST_F(E2eTest, NewDatabaseIsCreatedEmptyAndErasedAtExit) {
  const ProcessRun run = Run("qdmain", {"D:\\TEST", kLaunch}, "snap start\nkey X\n");
  EXPECT_EQ(run.exit_code, 0);
  const Snapshot start = Snap("start");
  ASSERT_TRUE(start.ok);
  EXPECT_TRUE(ShowsText(start, 20, 462, "D:\\ [TEST-    0]", kMessageColour, kBackground));
  EXPECT_TRUE(ShowsText(start, 470, 462, "21-12-1995/ ", kMessageColour, kBackground));
  EXPECT_EQ(start.At(1, 1), 8);  // the screen frame's middle line
  for (const char* ext : {".QDL", ".QDI", ".QDD"}) {
    EXPECT_FALSE(Exists(std::string("d/TEST") + ext)) << ext;
  }
}

TEST_F(E2eTest, AddedRecordIsSavedWithF2AndTheClaimKept) {
  // The script ends while QDMain waits: it stops as if switched off, after the save.
  const ProcessRun run = Run("qdmain", {"D:\\TEST", kLaunch}, "key A\nkey F2\nsnap saved\n");
  EXPECT_EQ(run.exit_code, 86);
  EXPECT_EQ(fs::file_size(root_ / "d/TEST.QDI"), 58u);
  EXPECT_EQ(fs::file_size(root_ / "d/TEST.QDD"), 454u);
  const std::string lookup = Read("d/TEST.QDL");
  ASSERT_EQ(lookup.size(), 2048u);
  EXPECT_EQ(InUse("d/TEST.QDL"), 32766);
  EXPECT_EQ(lookup[2044], 1);  // AddCounter: the LookupFile on disk is up to date
  const Snapshot saved = Snap("saved");
  ASSERT_TRUE(saved.ok);
  EXPECT_TRUE(ShowsText(saved, 20, 462, "D:\\ [TEST-    1]", kMessageColour, kBackground));
  EXPECT_TRUE(ShowsText(saved, 470, 462, "21-12-1995/     1", kMessageColour, kBackground));
  EXPECT_TRUE(ShowsText(saved, 347, 31, "    1", kTextColour, kBackground));
}

TEST_F(E2eTest, SecondStartIsRefusedWhileTheFirstHoldsTheDatabase) {
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", kLaunch}, "key A\n").exit_code, 86);
  ASSERT_EQ(InUse("d/TEST.QDL"), 32766);
  const ProcessRun second = Run("qdmain", {"D:\\TEST", kLaunch}, "snap dialog\nkey C\n");
  EXPECT_EQ(second.exit_code, 0);
  const Snapshot dialog = Snap("dialog");
  ASSERT_TRUE(dialog.ok);
  EXPECT_TRUE(ShowsText(dialog, 124, 152, "Database already in use, or a component", 0, kBoxFace));
  EXPECT_TRUE(ShowsText(dialog, 124, 188, "previous database (or default QUILLDEX)", 0, kBoxFace));
  EXPECT_EQ(InUse("d/TEST.QDL"), 32766);  // Cancel ends without closing
  EXPECT_NE(Read("trace").find("BEEP"), std::string::npos);
}

TEST_F(E2eTest, DosShellRoundTripThroughTheLauncher) {
  Write("d/COMSTUB.COM", "#!/bin/sh\necho \"COMSPEC [$*]\" >> \"$STUB_LOG\"\n");
  fs::permissions(root_ / "d/COMSTUB.COM", fs::perms::owner_all);
  env_["COMSPEC"] = "D:\\COMSTUB.COM";
  env_["STUB_LOG"] = (root_ / "stub.log").string();
  // Two records (the second current), the DOS shell, then back in QDMain: exit.
  const ProcessRun run =
      Run("quilldex", {"D:\\TEST"}, "key A\nkey A\nsnap before\nkey O\nkey O\nsnap after\nkey X\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Type EXIT to return to QuillDex ....."), std::string::npos);
  EXPECT_EQ(Read("stub.log"), "COMSPEC []\n");
  const std::string trace = Read("trace");
  EXPECT_NE(trace.find("EXIT 69"), std::string::npos);
  EXPECT_NE(trace.find("EXEC D:\\COMSTUB.COM"), std::string::npos);

  const Snapshot before = Snap("before");
  const Snapshot after = Snap("after");
  ASSERT_TRUE(before.ok && after.ok);
  // The restart shows the same list at the same position: item 2 of 2.
  for (const Snapshot* shot : {&before, &after}) {
    EXPECT_TRUE(ShowsText(*shot, 347, 31, "    2", kTextColour, kBackground));
    EXPECT_TRUE(ShowsText(*shot, 403, 31, "    2", kTextColour, kBackground));
    EXPECT_TRUE(ShowsText(*shot, 470, 462, "21-12-1995/     2", kMessageColour, kBackground));
  }
  EXPECT_FALSE(Exists("d/TEST.TMP"));
  EXPECT_FALSE(Exists("d/TEST.THL"));
  EXPECT_FALSE(Exists("home/drive_c/QUILLDEX.$$$"));
  EXPECT_EQ(InUse("d/TEST.QDL"), 32767);
}

}  // namespace
}  // namespace e2e
