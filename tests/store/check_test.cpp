// The consistency checker finds each kind of damage, and dbcheck reports it by exit code.

#include "store/day_of_year.h"
#include "store_fixture.h"
#include "tests/support/child_process.h"

namespace storetest {
namespace {

using store::kNone;

// A closed Database with a bit of everything: two chains, a free slot, joins.
class Checker : public StoreTest {
 public:
  // Builds the image that the damage cases rely on by slot number. Adds fill slots 0 to 4 in order
  // with add orders 1 to 5. Changing the count, dates or joins here shifts what each case below
  // breaks.
  void SetUp() override {
    StoreTest::SetUp();
    Open();
    for (int i = 0; i < 5; ++i) Add(test_support::Numbered("R", i), 1 + i % 2, 6);  // 0 2 4 | 1 3
    // Each pair is written from both sides, because a join must be mutual. Taking the first kNone
    // keeps the list without gaps: slot 0 ends with 1, 2 and slots 1 and 2 each with 0.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 2}}) {
      for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        store::DataRecord record;
        ASSERT_TRUE(store::ReadDataRecord(db_, from, record));
        *std::find(record.joins.begin(), record.joins.end(), kNone) = static_cast<int16_t>(to);
        ASSERT_TRUE(store::WriteDataRecord(db_, from, record));
      }
    }
    // Slot 3 has no joins, so its deletion leaves none pointing at it. It becomes the one free
    // slot, and slot 1 stays alone on its chain.
    DeleteSlot(3);
    ASSERT_TRUE(store::CloseDatabase(db_));
    loaded_ = store::LoadDatabase(*machine_, "D:\\TEST");
    ASSERT_TRUE(loaded_.readable);
  }
  store::LoadedDatabase loaded_;
};

// The baseline for the damage cases: without it, a checker that reported every rule for any image
// would pass them all.
TEST_F(Checker, SoundDatabasePasses) {
  const store::CheckReport report = store::CheckImage(loaded_.image);
  for (const auto& p : report.problems) ADD_FAILURE() << p.rule << ": " << p.text;
}

struct DamageCase {
  const char* name;
  std::function<void(store::DatabaseImage&)> damage;
  int rule;
};
// Stable test names.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckerFinds : public Checker, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CheckerFinds, TheBrokenRule) {
  store::DatabaseImage image = loaded_.image;
  GetParam().damage(image);
  const store::CheckReport report = store::CheckImage(image);
  // Only the named rule has to be among those broken, since one edit can break several:
  // WrongFreeCount and LiveCountOff make the same change and look for rules 4 and 5.
  EXPECT_TRUE(report.Broken(GetParam().rule));
}

// The lookup must be present, as dereferencing an empty optional is undefined.
store::LookupTable& Table(store::DatabaseImage& image) {
  return *image.lookup;
}

// Array positions are slots, and chain numbers are days of a leap year: 1 June is 31+29+31+30+31+1
// = 153, holding 0, 2, 4, and 2 June is 154, holding 1. So WrongTail puts 2 where 4 belongs, and
// BrokenPrev puts 0 where slot 4 had 2.
INSTANTIATE_TEST_SUITE_P(
    Store, CheckerFinds,
    ::testing::Values(
        DamageCase{"IndexLongerThanData", [](auto& i) { i.index_bytes += 58; }, 1},
        DamageCase{"ShortLookupFile", [](auto& i) { i.lookup_bytes = 2047; }, 1},
        DamageCase{"TwoLookupRecords", [](auto& i) { i.lookup_bytes = 4096; }, 1},
        DamageCase{"InUse", [](auto& i) { Table(i).in_use = store::kInUse; }, 2},
        DamageCase{"DatedForAnotherChain", [](auto& i) { i.index[2].day = 9; }, 3},
        DamageCase{"WrongTail", [](auto& i) { Table(i).chain_tail[153] = 2; }, 3},
        DamageCase{"BrokenPrev", [](auto& i) { i.data[4].prev = 0; }, 3},
        DamageCase{"LinkOutside", [](auto& i) { i.data[2].next = 30000; }, 3},
        DamageCase{"LiveOnNoChain", [](auto& i) { Table(i).chain_head[154] = kNone; }, 3},
        DamageCase{"ChainInACircle", [](auto& i) { i.data[4].next = 0; }, 3},
        DamageCase{"StatusesDiffer", [](auto& i) { i.data[1].status = 'D'; }, 3},
        DamageCase{"DeletedOffTheFreeList",
                   [](auto& i) {
                     Table(i).free_head = kNone;
                     Table(i).free_count = kNone;
                   },
                   4},
        DamageCase{"WrongFreeCount", [](auto& i) { Table(i).free_count = 2; }, 4},
        DamageCase{"FreeCountZero",
                   [](auto& i) {
                     // An empty free list has kNone in both fields, so a count of 0 is not its
                     // normal form.
                     Table(i).free_head = kNone;
                     Table(i).free_count = 0;
                   },
                   4},
        DamageCase{"FreeListOnALiveSlot", [](auto& i) { i.data[3].next = 1; }, 4},
        DamageCase{"LiveCountOff", [](auto& i) { Table(i).free_count = 2; }, 5},
        DamageCase{"JoinNotMutual", [](auto& i) { i.data[1].joins[0] = kNone; }, 6},
        DamageCase{"JoinToDeleted", [](auto& i) { i.data[0].joins[2] = 3; }, 6},
        DamageCase{"JoinTwice", [](auto& i) { i.data[0].joins[2] = 1; }, 6},
        DamageCase{"JoinAfterAGap",
                   [](auto& i) {
                     // Copy before clearing, or partner 2 would be lost. Slot 0's joins go from 1,
                     // 2 to 1, kNone, kNone, 2.
                     i.data[0].joins[3] = i.data[0].joins[1];
                     i.data[0].joins[1] = kNone;
                   },
                   6},
        DamageCase{"AddOrderTwice", [](auto& i) { i.index[4].add_order = 1; }, 7},
        DamageCase{"AddOrderAboveCounter", [](auto& i) { Table(i).add_counter = 3; }, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// dbcheck, run as a program on host paths: 0 sound, 1 broken, 2 unreadable.
TEST_F(Checker, DbcheckExitCodes) {
  const auto run = [&](const std::string& name) {
    return test_support::RunProgram(test_support::ProgramPath("dbcheck"), {HostFile(name).string()},
                                    {.env = {{"QUILLDEX_HOME", (root_ / "home").string()}}})
        .exit_code;
  };
  EXPECT_EQ(run("TEST"), 0);
  EXPECT_EQ(run("TEST.QDL"), 0);  // an extension is dropped
  EXPECT_EQ(run("MISSING"), 2);
  // The damage comes after the sound runs because it overwrites the same files.
  std::vector<uint8_t> data = FileBytes("TEST.QDD");
  // Slot 4's Prev was 2, so zeroing its low byte makes it 0, the same damage as BrokenPrev but
  // made on disk.
  data[454 * 4 + 2] = 0;  // Prev of slot 4
  WriteFileBytes("TEST.QDD", data);
  EXPECT_EQ(run("TEST"), 1);
}

}  // namespace
}  // namespace storetest
