// Pick lists in the real program: compiled from the LIST screen's picKlists, then opened from
// the Search panel, where a word moved into the keywords is searched for.
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

TEST_F(E2eTest, APickListCompiledOnTheListGivesTheSearchItsKeyword) {
  MakeDatabase("D:\\TEST", {{"ALPHA", "APPLE", 1, 1, 1990, "", ""},
                            {"BETA", "BANANA, ripe", 2, 1, 1990, "", ""},
                            {"GAMMA", "APRICOT", 3, 1, 1990, "", ""}});
  // On the LIST screen: picKlists, Global, Cancel, back to MAIN. Then Search, picK lists,
  // Global: the fourth word (BANANA) into keyword line 1 by load mode, Ok, Search.
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch},
                "key K\nkey G\nkey Esc\nkey Esc\nkey S\nkey K\nkey G\nkey Down\nkey Down\nkey "
                "Down\nsnap viewer\n"
                "key Enter\nkey Enter\nkey O\nkey S\nsnap searched\nkey Esc\nkey X\n")
                .exit_code,
            0);
  std::ifstream in(root_ / "d" / "TEST.PLG", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 7u * 17);  // ALPHA APPLE APRICOT BANANA BETA GAMMA RIPE, and none twice
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x05"
                                            "ALPHA"));
  EXPECT_EQ(bytes.substr(6 * 17, 5), std::string("\x04"
                                                 "RIPE"));
  EXPECT_FALSE(fs::exists(root_ / "d" / "TEST.$PL"));

  const Snapshot viewer = Snap("viewer");
  ASSERT_TRUE(viewer.ok);
  EXPECT_TRUE(ShowsText(viewer, 234, 88, "Global (7)", kMessageColour, kBackground));
  const Snapshot searched = Snap("searched");
  ASSERT_TRUE(searched.ok);
  EXPECT_TRUE(ShowsText(searched, 403, 31, "    1", kTextColour, kBackground));
  EXPECT_TRUE(ShowsText(searched, 40, 90, "BANANA, ripe", kTextColour, kBackground));
}

}  // namespace
}  // namespace e2e
