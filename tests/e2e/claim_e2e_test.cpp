// One Database, one program at a time: programs started at the same moment, and programs that
// ended without closing, as the real binaries meet them.
#include <signal.h>
#include <sys/stat.h>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/numbered.h"

namespace e2e {
namespace {

// Two programs started together: exactly one claims the Database, the other gets the
// open-failure question, and both are alive when the question is up, so the first claim
// cannot have been given back in between.
TEST_F(E2eTest, OfTwoProgramsStartedTogetherExactlyOneClaims) {
  MakeDatabase("D:\\TEST", {{"ONE", "K", 1, 1, 1990, "", ""}});
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const std::string a = test_support::Numbered("a", round),
                      b = test_support::Numbered("b", round);
    for (const std::string& name : {a, b}) {
      ASSERT_EQ(::mkfifo((root_ / "snaps" / (name + ".png")).c_str(), 0600), 0);
    }
    auto programs = test_support::StartTogether(
        {Together("qdmain", {"D:\\TEST", "/AL", kLaunch}, "snap " + a + "\n"),
         Together("qdmain", {"D:\\TEST", "/AL", kLaunch}, "snap " + b + "\n")});
    // Each picture comes once its program has decided and waits, still running.
    const Snapshot a_shot = ReadSnapshotFromFifo(root_ / "snaps" / (a + ".png"));
    const Snapshot b_shot = ReadSnapshotFromFifo(root_ / "snaps" / (b + ".png"));
    ASSERT_TRUE(a_shot.ok && b_shot.ok);
    // The one that claimed leaves through eXit; the question ignores X and the script ends.
    for (auto& program : programs) {
      program.Script("key X\n");
      program.EndScript();
    }
    const int a_code = programs[0].Wait().exit_code;
    const int b_code = programs[1].Wait().exit_code;
    const auto asked = [](const Snapshot& shot) {
      return ShowsText(shot, 124, 152, "Database already in use, or a component", 0, kBoxFace);
    };
    const bool a_asked = asked(a_shot), b_asked = asked(b_shot);
    EXPECT_NE(a_asked, b_asked);
    EXPECT_EQ(a_code, a_asked ? 86 : 0);
    EXPECT_EQ(b_code, b_asked ? 86 : 0);
    EXPECT_EQ(InUse("d/TEST.QDL"), 32767);
  }
}

// Twenty programs started together on a Database that none of them finds yet, each adding a
// record and leaving: whichever of them got the Database, every add that completed is in it,
// on its chain, and the files keep every rule.
TEST_F(E2eTest, TwentyProgramsStartedTogetherLeaveASoundDatabase) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    for (const char* ext : {".QDL", ".QDI", ".QDD"})
      fs::remove(root_ / "d" / ("TEST" + std::string(ext)));
    std::vector<test_support::Launch> launches;
    for (int i = 0; i < 20; ++i) {
      launches.push_back(Together("qdmain", {"D:\\TEST", "/AL", kLaunch}, "key A\nkey X\n"));
    }
    std::size_t completed = 0;
    for (const ProcessRun& run : test_support::RunTogether(launches)) {
      // 0: added and closed; 86: refused, its script ran out at the question.
      EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 86) << run.exit_code;
      if (run.exit_code == 0) ++completed;
    }
    EXPECT_GE(completed, 1u);
    const store::LoadedDatabase after = LoadDatabase("D:\\TEST");
    ASSERT_TRUE(after.readable) << after.error;
    const store::CheckReport report = store::CheckImage(after.image, {.expect_closed = true});
    EXPECT_TRUE(report.sound()) << Problems(report);
    EXPECT_EQ(after.image.index.size(), completed);
  }
}

// A program that ended without closing leaves InUse set but holds nothing: the next start
// takes the Database over without the question, says so on the status line until the next
// key, and closes it properly. Ended by SIGKILL, or as if switched off (its script ran out).
TEST_F(E2eTest, AClaimLeftByAProgramThatEndedAbnormallyIsTakenOver) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "switched off");
    for (const char* ext : {".QDL", ".QDI", ".QDD"})
      fs::remove(root_ / "d" / ("TEST" + std::string(ext)));
    fs::remove(root_ / "trace");
    MakeDatabase("D:\\TEST", {{"ONE", "K", 1, 1, 1990, "", ""}});
    if (killed) {
      test_support::RunningProgram first =
          Start("qdmain", {"D:\\TEST", "/AL", kLaunch}, "key A\nsnap added\n");
      ASSERT_TRUE(first.WaitForFile("added.png"));
      first.Signal(SIGKILL);
      EXPECT_EQ(first.Wait().exit_code, -1);
    } else {
      ASSERT_EQ(Run("qdmain", {"D:\\TEST", "/AL", kLaunch}, "key A\n").exit_code, 86);
    }
    ASSERT_EQ(InUse("d/TEST.QDL"), 32766);
    const ProcessRun next =
        Run("qdmain", {"D:\\TEST", "/AL", kLaunch}, "snap taken\nkey F6\nsnap later\nkey X\n");
    EXPECT_EQ(next.exit_code, 0);
    EXPECT_EQ(Read("trace").find("BEEP"), std::string::npos);  // no question was asked
    EXPECT_TRUE(ShowsText(Snap("taken"), kStatusX, kStatusY,
                          "Left claimed by a crash -- taken over", kMessageColour, kBackground,
                          /*shadowed=*/true));
    EXPECT_TRUE(ShowsText(Snap("later"), kStatusX, kStatusY, "Ready", kMessageColour, kBackground,
                          /*shadowed=*/true));
    EXPECT_EQ(InUse("d/TEST.QDL"), 32767);
    const store::LoadedDatabase after = LoadDatabase("D:\\TEST");
    ASSERT_TRUE(after.readable) << after.error;
    EXPECT_EQ(after.image.index.size(), 2u);  // the record the ended run added is kept
  }
}

}  // namespace
}  // namespace e2e
