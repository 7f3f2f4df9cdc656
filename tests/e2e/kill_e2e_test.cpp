// The main program killed with SIGKILL at random moments of a session of adds: the next start
// finds a sound Database holding every add completed before the kill.
#include <signal.h>

#include <random>

#include "store/check.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/numbered.h"

namespace e2e {
namespace {

TEST_F(E2eTest, AProgramKilledAtARandomMomentLeavesEveryCompletedAddInASoundDatabase) {
  constexpr int kAdds = 24;
  std::mt19937 random(18);  // fixed: the same moments on every run
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    for (const char* ext : {".QDL", ".QDI", ".QDD", ".QDJ"})
      fs::remove(root_ / "d" / ("TEST" + std::string(ext)));
    MakeDatabase("D:\\TEST", {{"ONE", "K", 1, 1, 1990, "", ""}});
    // Every add is followed by a picture, so that the picture of add k says add k is done;
    // the program runs on through the later adds while the test waits for it.
    std::string script;
    for (int i = 0; i < kAdds; ++i) {
      script += "key A\nsnap ";
      script += test_support::Numbered("added", round * 100 + i);
      script += "\n";
    }
    const int done = std::uniform_int_distribution<int>(0, kAdds - 2)(random);
    {
      test_support::RunningProgram program = Start("qdmain", {"D:\\TEST", "/AL", kLaunch}, script);
      ASSERT_TRUE(
          program.WaitForFile(test_support::Numbered("added", round * 100 + done) + ".png"));
      program.Signal(SIGKILL);
      EXPECT_EQ(program.Wait().exit_code, -1);
    }
    const ProcessRun next = Run("qdmain", {"D:\\TEST", "/AL", kLaunch}, "key X\n");
    EXPECT_EQ(next.exit_code, 0);
    EXPECT_FALSE(fs::exists(root_ / "d" / "TEST.QDJ"));
    const store::LoadedDatabase after = LoadDatabase("D:\\TEST");
    ASSERT_TRUE(after.readable) << after.error;
    const store::CheckReport report = store::CheckImage(after.image);
    for (const auto& problem : report.problems) {
      ADD_FAILURE() << "rule " << problem.rule << ": " << problem.text;
    }
    // The record made with the Database, and at least the adds whose pictures were taken.
    EXPECT_GE(after.image.index.size(), static_cast<std::size_t>(1 + done + 1));
  }
}

}  // namespace
}  // namespace e2e
