// Trans in the real program: marked records moved to a new Database (the joined pair keeps its
// join, renumbered; the join to a record left behind is dropped) and deleted from the source;
// then copied again into the Database so made, appended after its last slot, with C at the
// question keeping the source records; and a copy stopped by a key part way.
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

constexpr int kLeft = 36, kFirstRow = 234;

// Select mode, items 2, 3 and 5 marked (the cursor starts on item 1, HomeItem), then Trans.
constexpr char kMarkAndTrans[] =
    "key L\nkey Down\nkey Enter\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey T\n";

TEST_F(E2eTest, TransferMovesTheMarkedRecordsAndCopyAppendsToTheTarget) {
  // Slots A, B, C, D, E; B joined to C and to D.
  MakeDatabase("D:\\TEST", {{"T", "A", 1, 1, 1990, "", "", {}},
                            {"T", "B", 2, 1, 1990, "", "", {2, 3}},
                            {"T", "C", 2, 1, 1990, "", "", {1}},
                            {"T", "D", 0, 0, 0, "", "", {1}},
                            {"T", "E", 3, 1, 1990, "", "", {}}});
  std::string moved = kMarkAndTrans;
  moved += "key E\ntype d:\\out\nkey Enter\nkey Enter\nkey T\nsnap question\nkey Y\nkey M\nkey X\n";
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch}, moved).exit_code, 0);

  const Snapshot question = Snap("question");
  ASSERT_TRUE(question.ok);
  EXPECT_TRUE(ShowsText(question, kLeft, kFirstRow, "DONE -- If you do NOT want to", kBackground,
                        kBoxFace));
  const store::LoadedDatabase out = LoadDatabase("D:\\OUT");
  ASSERT_TRUE(out.readable) << out.error;
  EXPECT_EQ(Problems(store::CheckImage(out.image)), "");
  ASSERT_EQ(out.image.index.size(), 3u);
  EXPECT_EQ(out.image.index[0].key.Get(), "B");
  EXPECT_EQ(out.image.data[0].joins[0], 1);             // C, renumbered
  EXPECT_EQ(out.image.data[0].joins[1], store::kNone);  // D stayed behind
  EXPECT_EQ(out.image.data[1].joins[0], 0);
  EXPECT_EQ(out.image.lookup->add_counter, 3);
  EXPECT_EQ(out.image.lookup->creator_version, 102);
  EXPECT_EQ(out.image.lookup->in_use, store::kNone);
  const store::LoadedDatabase source = LoadDatabase("D:\\TEST");
  ASSERT_TRUE(source.readable);
  EXPECT_EQ(Problems(store::CheckImage(source.image)), "");
  EXPECT_EQ(source.image.lookup->free_count, 3);  // B, C and E deleted
  EXPECT_EQ(source.image.data[3].joins[0], store::kNone);

  // Copy A and D (items 1 and 2 now) into D:\OUT again; C at the question keeps them.
  const std::string copied =
      "key L\nkey Enter\nkey Down\nkey Enter\nkey T\nkey E\ntype D:\\OUT\nkey Enter\nkey Enter\n"
      "key T\nkey C\nkey M\nkey X\n";
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch}, copied).exit_code, 0);
  const store::LoadedDatabase again = LoadDatabase("D:\\OUT");
  ASSERT_TRUE(again.readable);
  EXPECT_EQ(Problems(store::CheckImage(again.image)), "");
  ASSERT_EQ(again.image.index.size(), 5u);
  EXPECT_EQ(again.image.index[3].key.Get(), "A");
  EXPECT_EQ(again.image.index[4].key.Get(), "D");
  EXPECT_EQ(again.image.lookup->add_counter, 5);
  const store::LoadedDatabase kept = LoadDatabase("D:\\TEST");
  ASSERT_TRUE(kept.readable);
  EXPECT_EQ(Problems(store::CheckImage(kept.image)), "");
  EXPECT_EQ(kept.image.lookup->free_count, 3);  // A and D still there
}

// A key two records into the copy: what was copied is a sound Database without the join to
// the record it never reached, and nothing is deleted although the check box asked for it.
TEST_F(E2eTest, AStoppedCopyLeavesASoundTargetAndDeletesNothing) {
  MakeDatabase("D:\\TEST", {{"T", "A", 1, 1, 1990, "", "", {}},
                            {"T", "B", 2, 1, 1990, "", "", {4}},
                            {"T", "C", 2, 1, 1990, "", "", {}},
                            {"T", "D", 0, 0, 0, "", "", {}},
                            {"T", "E", 3, 1, 1990, "", "", {1}}});
  std::string script = kMarkAndTrans;
  script +=
      "key E\ntype D:\\OUT\nkey Enter\nkey Enter\nkey T\ninterrupt 2\nkey Y\nsnap stopped\n"
      "key Z\nkey M\nkey X\n";
  EXPECT_EQ(Run("qdmain", {"D:\\TEST", "/ALL", kLaunch}, script).exit_code, 0);

  const Snapshot stopped = Snap("stopped");
  ASSERT_TRUE(stopped.ok);
  EXPECT_TRUE(
      ShowsText(stopped, kLeft, kFirstRow, "DONE - Deletion not requested", kBackground, kBoxFace));
  const store::LoadedDatabase out = LoadDatabase("D:\\OUT");
  ASSERT_TRUE(out.readable) << out.error;
  EXPECT_EQ(Problems(store::CheckImage(out.image)), "");
  ASSERT_EQ(out.image.index.size(), 2u);
  EXPECT_EQ(out.image.index[1].key.Get(), "C");
  EXPECT_EQ(out.image.data[0].joins[0], store::kNone);  // E was never copied
  const store::LoadedDatabase source = LoadDatabase("D:\\TEST");
  ASSERT_TRUE(source.readable);
  EXPECT_EQ(Problems(store::CheckImage(source.image)), "");
  EXPECT_EQ(source.image.lookup->free_count, store::kNone);
}

}  // namespace
}  // namespace e2e
