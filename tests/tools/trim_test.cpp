// The condensing program on whole Databases, as a user runs it.
#include "store/values.h"
#include "tests/support/temp_files.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

class TrimTest : public ToolsTest {};

// Returns the live slots in rising order, so a slot's place in the result is its number after
// trimming: with slots 0 and 2 live it returns {0, 2}, and old slot 2 becomes 1.
std::vector<int> LiveSlots(const Image& image) {
  std::vector<int> live;
  for (int s = 0; s < static_cast<int>(image.index.size()); ++s) {
    if (image.index[s].status == store::kStatusLive) live.push_back(s);
  }
  return live;
}

// Compared with Listing() as a whole, so one extra or missing file fails the test. The names stand
// in sorted order because the comparison depends on order.
const std::vector<std::string> kDatabaseOnly = {"TEST.QDD", "TEST.QDI", "TEST.QDL"};

// Random Databases: the live records keep their slot order and every byte, every reference is
// renumbered, and the checker accepts the result.
TEST_F(TrimTest, RandomDatabasesKeepTheirLiveRecordsWithEveryReferenceRenumbered) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // From 197 slots at seed 1 to 1,264 at seed 12, so the last two seeds need more than one block
    // of 1,100 entries. The deleted share lies between 5 and 30 percent, except for seed 7, which
    // gets 0.
    const Image image = RandomImage(
        seed, {.slots = 100 + static_cast<int>(seed) * 97, .deleted_percent = 5 * int(seed % 7)});
    WriteImage(D(), "TEST", image);
    // Both files must exist before the run; otherwise the listing check below could not show that
    // the program removed them.
    test_support::WriteFile(D() / "TEST.TMP", "state");
    test_support::WriteFile(D() / "TEST.THL", "list");
    const auto run = Run("qdtrim", {"D:\\TEST"});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(CheckProblems("TEST").empty()) << testing::PrintToString(CheckProblems("TEST"));
    ExpectRenumbered(image, ReadFiles(D(), "TEST"), LiveSlots(image));
    EXPECT_EQ(Listing(), kDatabaseOnly);  // the hand-off files are gone, no temporary file left
  }
}

// Slots 0, 1, 2 with slot 1 deleted: old slot 2 becomes slot 1 in every link and join.
TEST_F(TrimTest, TheSlotAfterADeletedOneTakesItsNumberEverywhere) {
  Image image = SimpleImage({true, false, true});
  // The joins cross the deleted slot in both directions: the 2 has to become 1, while the 0 has to
  // stay 0.
  image.data[0].joins[0] = 2;
  image.data[2].joins[0] = 0;
  // Both on one chain: 0 then 2.
  image.index[2].day = image.index[0].day;
  // Empties every chain first, so that the links set below are the only ones and none is left from
  // the chains SimpleImage made.
  image.lookup.chain_head.fill(store::kNone);
  image.lookup.chain_tail.fill(store::kNone);
  const int d = 60 + image.index[0].day;
  image.lookup.chain_head[d] = 0;
  image.lookup.chain_tail[d] = 2;
  image.data[0].next = 2;
  image.data[0].prev = store::kNone;
  image.data[2].prev = 0;
  image.data[2].next = store::kNone;
  WriteImage(D(), "TEST", image);
  // Checks the hand-made links before the run, so that a failure further down is due to the
  // trimming and not to the setup.
  ASSERT_TRUE(CheckProblems("TEST").empty()) << testing::PrintToString(CheckProblems("TEST"));
  ASSERT_EQ(Run("qdtrim", {"D:\\TEST"}).exit_code, 0);
  const Image now = Decode(ReadFiles(D(), "TEST"));
  ASSERT_EQ(now.index.size(), 2u);
  EXPECT_EQ(now.data[0].next, 1);
  EXPECT_EQ(now.data[1].prev, 0);
  EXPECT_EQ(now.data[0].joins[0], 1);
  EXPECT_EQ(now.data[1].joins[0], 0);
  EXPECT_EQ(now.lookup.chain_tail[d], 1);
  // The key still carries the old slot number, which shows that the record itself moved down and
  // not just the references to it.
  EXPECT_EQ(now.index[1].key.Get(), "KEY2");
}

// Exactly one block of entries, nothing deleted: the files come out as they were.
TEST_F(TrimTest, ADatabaseOfOneFullBlockWithoutDeletedSlotsIsRewrittenUnchanged) {
  WriteImage(D(), "TEST", SimpleImage(std::vector<bool>(1100, true)));
  const Files before = ReadFiles(D(), "TEST");
  const auto run = Run("qdtrim", {"D:\\TEST"});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadFiles(D(), "TEST"), before);
  // The two blanks are part of the message: they put the count in the same column as in the line
  // after it.
  EXPECT_NE(run.out.find("Database did contain  1100 records"), std::string::npos);
  EXPECT_NE(run.out.find("Database now contains 1100 records"), std::string::npos);
}

// A key during either pass: the files as they were, InUse 32767, no temporary files, exit 0.
TEST_F(TrimTest, AKeyDuringAPassCancelsAndLeavesTheDatabaseAsItWas) {
  // 2,000 live entries: pass 1 checks before its two blocks, pass 2 before each of 15.
  std::vector<bool> live(2500, true);
  // Deletes 500 of the 2,500 slots, slot 0 among them, so a finished run would give every live
  // record a new number.
  for (int s = 0; s < 2500; s += 5) live[s] = false;
  WriteImage(D(), "TEST", SimpleImage(live));
  const Files before = ReadFiles(D(), "TEST");
  // Checks 1 and 2 fall in pass 1, check 3 is the first of pass 2, and check 9 is the seventh of
  // pass 2, when part of the output is already done.
  for (const char* check : {"1", "2", "3", "9"}) {
    SCOPED_TRACE(check);
    const auto run =
        Run("qdtrim", {"D:\\TEST"}, "", std::string("interrupt ") + check + "\nkey x\n");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(ReadFiles(D(), "TEST"), before);
    EXPECT_EQ(InUse("TEST"), 32767);
    EXPECT_EQ(Listing(), kDatabaseOnly);
    // A cancelled run and a finished one both exit with 0, so only the missing message tells them
    // apart.
    EXPECT_EQ(run.out.find("Database trimmed."), std::string::npos);
  }
}

// More records than a Database can hold: refused, as slots above 32,767 cannot be renumbered.
TEST_F(TrimTest, RefusesMoreThan32000Records) {
  WriteImage(D(), "TEST", SimpleImage(std::vector<bool>(32001, true)));
  const Files before = ReadFiles(D(), "TEST");
  for (const char* program : {"qdtrim", "qdsort"}) {
    SCOPED_TRACE(program);
    // Comparing with a std::string compares the text; two plain char pointers would be compared by
    // address.
    const auto run = program == std::string("qdtrim") ? Run(program, {"D:\\TEST"})
                                                      : Run(program, {"D:\\TEST", "K"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("file sizes"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFiles(D(), "TEST"), before);
    EXPECT_EQ(Listing(), kDatabaseOnly);
  }
}

// Damaged Databases, leftovers and bad names: a message, exit 1, and nothing written.
TEST_F(TrimTest, RefusesDamagedDatabasesLeftoversAndBadNamesWithoutWritingAnything) {
  const Image sound = RandomImage(3, {.slots = 80});
  // Overwrites two bytes in place, low byte first: 31000 is 0x7918 and is stored as 0x18, 0x79.
  const auto set16 = [](std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  const int live = LiveSlots(sound).front();
  // The head of the free list serves as a slot known to be deleted, as the target of the bad join.
  const int deleted = sound.lookup.free_head;
  struct Case {
    const char* name;
    std::string argument;
    // Works on the encoded bytes and not on the Image, so that a case can also cut a file short or
    // double it.
    std::function<void(Files&)> damage;
    const char* says;
    std::vector<std::string> extra_files = {};
  };
  // A slot's data starts at its number times 454. The chain case overwrites the first two bytes
  // there, the join case the two at offset 18 (4 + 14). From the leftover case on, the three files
  // are sound and only the extra file or the argument is at fault.
  const std::vector<Case> cases = {
      {"in use", "D:\\TEST", [&](Files& f) { set16(f.lookup, 1470, 32766); },
       "Database seems to be in use - halting."},
      {"sizes disagree", "D:\\TEST", [](Files& f) { f.index.resize(f.index.size() - 58); },
       "Database corrupt (file sizes incorrect) - halting."},
      {"short lookup", "D:\\TEST", [](Files& f) { f.lookup.resize(2000); },
       "Database corrupt (file sizes incorrect) - halting."},
      {"two lookup records", "D:\\TEST", [](Files& f) { f.lookup += f.lookup; },
       "Database corrupt (file sizes incorrect) - halting."},
      {"chain link outside", "D:\\TEST",
       [&](Files& f) { set16(f.data, static_cast<std::size_t>(live) * 454, 31000); },
       "Database corrupt (record links or joins damaged) - halting."},
      {"free list into a live slot", "D:\\TEST", [&](Files& f) { set16(f.lookup, 1468, live); },
       "Database corrupt (record links or joins damaged) - halting."},
      {"join to a deleted slot", "D:\\TEST",
       [&](Files& f) { set16(f.data, static_cast<std::size_t>(live) * 454 + 4 + 14, deleted); },
       "Database corrupt (record links or joins damaged) - halting."},
      {"leftover .TFD",
       "D:\\TEST",
       [](Files&) {},
       "QDTRIM Error: Name conflict - tempfile <DBasName>.TFL, I, or D, already exists",
       {"TEST.TFD"}},
      {"missing", "D:\\OTHER", [](Files&) {},
       "QDTRIM Error: Database not found, file missing, or sharing violation"},
      {"blank", "D:\\TE ST", [](Files&) {}, "Database not found"},
      {"quote", "D:\\\"TEST\"", [](Files&) {}, "Database not found"},
      {"shell", "D:\\$(rm)", [](Files&) {}, "Database not found"},
      {"dots", "D:\\..\\..\\TEST\\..\\X", [](Files&) {}, "Database not found"},
      {"long", "D:\\" + std::string(85, 'A') + "\\TEST", [](Files&) {}, "Database not found"},
      {"non-ASCII", "D:\\T\xc3\xa9ST", [](Files&) {}, "Database not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Encodes afresh for each case, so that damage from one case does not carry over into the
    // next.
    Files files = Encode(sound);
    c.damage(files);
    test_support::WriteFile(D() / "TEST.QDL", files.lookup);
    test_support::WriteFile(D() / "TEST.QDI", files.index);
    test_support::WriteFile(D() / "TEST.QDD", files.data);
    std::vector<std::string> listing = kDatabaseOnly;
    for (const std::string& extra : c.extra_files) {
      test_support::WriteFile(D() / extra, "left over");
      listing.push_back(extra);
    }
    std::sort(listing.begin(), listing.end());
    const auto run = Run("qdtrim", {c.argument});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // Compares with the damaged bytes, so a program that tried to repair the files would fail here
    // too.
    EXPECT_EQ(ReadFiles(D(), "TEST"), files);
    EXPECT_EQ(Listing(), listing);
    // A leftover kept here would make the next cases fail for the name conflict instead of their
    // own reason.
    for (const std::string& extra : c.extra_files) std::filesystem::remove(D() / extra);
  }
}

}  // namespace
}  // namespace tools_test
