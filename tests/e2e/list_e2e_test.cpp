// The LIST screen in the real program: start-up with a list opens it, and the item opened
// there is the one the MAIN screen shows.
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, TheItemOpenedOnTheListIsShownOnTheMainScreen) {
  std::vector<NewRecord> records;
  for (int i = 0; i < 20; ++i) {
    std::string n = i < 10 ? "0" : "";
    n += std::to_string(i);
    records.push_back({"TOPIC " + n, "KEY " + n, 1, 1, 1990, "", ""});
  }
  MakeDatabase("D:\\TEST", records);
  // End makes item 20 current; Up moves the cursor only, so Enter opens item 19 and puts
  // item 20 on the retrace stack, where Ctrl-U finds it.
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch},
                "snap list\nkey End\nkey Up\nkey Enter\nsnap opened\nkey Ctrl-U\nsnap retraced\n"
                "key X\n")
                .exit_code,
            0);
  const Snapshot list = Snap("list");
  ASSERT_TRUE(list.ok);
  EXPECT_TRUE(ShowsText(list, 40, 90, "KEY 00", kTextColour, kBackground));
  EXPECT_TRUE(ShowsText(list, 347, 31, "    1", kTextColour, kBackground));
  EXPECT_TRUE(ShowsText(list, 403, 31, "   20", kTextColour, kBackground));
  for (const auto& [snap, item] : {std::pair{"opened", "   19"}, std::pair{"retraced", "   20"}}) {
    const Snapshot shot = Snap(snap);
    ASSERT_TRUE(shot.ok) << snap;
    EXPECT_TRUE(ShowsText(shot, 347, 31, item, kTextColour, kBackground)) << snap;
    EXPECT_TRUE(ShowsText(shot, kCaptionRightX, kCaptionY, "21-12-1995/ " + std::string(item),
                          kMessageColour, kBackground))
        << snap;
  }
}

// Get and Search on the MAIN screen: what they find opens the LIST screen.
TEST_F(E2eTest, GetAndSearchFromTheMainScreenOpenTheListOnWhatTheyFound) {
  MakeDatabase("D:\\TEST", {{"ALPHA", "APPLE", 1, 1, 1990, "", ""},
                            {"BETA", "BANANA", 2, 1, 1990, "", ""},
                            {"GAMMA", "APRICOT", 3, 1, 1990, "", ""}});
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/AL", kLaunch},
                "snap before\nkey G\nkey A\nsnap found\nkey Esc\nkey X\n")
                .exit_code,
            0);
  EXPECT_TRUE(ShowsText(Snap("before"), 403, 31, "    0", kTextColour, kBackground));
  const Snapshot found = Snap("found");
  ASSERT_TRUE(found.ok);
  EXPECT_TRUE(ShowsText(found, 403, 31, "    3", kTextColour, kBackground));
  EXPECT_TRUE(ShowsText(found, 40, 90, "APPLE", kTextColour, kBackground));  // the LIST screen

  // Search on the MAIN screen: the keyword "ap" in the Keys finds two of them.
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/AL", kLaunch},
                "key S\nkey W\ntype ap\nkey F2\nkey S\nsnap searched\nkey Esc\nkey X\n")
                .exit_code,
            0);
  const Snapshot searched = Snap("searched");
  ASSERT_TRUE(searched.ok);
  EXPECT_TRUE(ShowsText(searched, 403, 31, "    2", kTextColour, kBackground));
  EXPECT_TRUE(ShowsText(searched, 40, 90, "APPLE", kTextColour, kBackground));
}

}  // namespace
}  // namespace e2e
