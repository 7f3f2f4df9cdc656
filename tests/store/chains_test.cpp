// Adding, changing and deleting records on their date chains and the free list.
#include "store/bytes.h"
#include "store/day_of_year.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using store::kNone;

// Fixture for these tests: SetUp opens a Database, and the helpers read chains or write
// DataRecords directly. The helpers are public because the lambdas in the parameter tables below
// stand outside the class and call them through a Chains&.
class Chains : public StoreTest {
 public:
  void SetUp() override {
    StoreTest::SetUp();
    Open();
  }

  // Collects the slots in chain order, head first. The callback returns true to keep the walk
  // going. The check is EXPECT_TRUE because ASSERT_TRUE returns without a value and so cannot
  // stand in a function that returns one.
  std::vector<int> Walk(int chain) {
    std::vector<int> slots;
    EXPECT_TRUE(store::WalkChain(db_, chain, [&](int slot, const store::DataRecord&) {
      slots.push_back(slot);
      return true;
    }));
    return slots;
  }

  // Reads a record into the CurrentRecord, as the editor does before a change.
  void Load(int slot) { ASSERT_TRUE(store::ReadRecord(db_, slot, db_.current)); }

  // Joins a and b both ways by writing their DataRecords directly.
  void Join(int a, int b) {
    // One pass for each direction, each a complete read, change and write of one DataRecord. The
    // new partner goes into the first kNone place, so the joins stay packed, and a record whose
    // places are all taken fails the test.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      store::DataRecord record;
      ASSERT_TRUE(store::ReadDataRecord(db_, from, record));
      auto place = std::find(record.joins.begin(), record.joins.end(), kNone);
      ASSERT_NE(place, record.joins.end());
      *place = static_cast<int16_t>(to);
      ASSERT_TRUE(store::WriteDataRecord(db_, from, record));
    }
  }

  // Damages one DataRecord on disk; the I/O counts start after it.
  void Poke(int slot, const std::function<void(store::DataRecord&)>& change) {
    store::DataRecord record;
    ASSERT_TRUE(store::ReadDataRecord(db_, slot, record));
    change(record);
    ASSERT_TRUE(store::WriteDataRecord(db_, slot, record));
    // Without this reset, the write that plants the damage would count among the writes of the
    // operation under test.
    io_.Reset();
  }
  // Composes a record dated day and month and reports whether it could be added, so that a damage
  // case can return a refused add as its own result.
  bool AddOn(int day, int month) {
    Compose("NEW", day, month);
    return store::AddRecord(db_, db_.current, *list_).has_value();
  }
};

// What an operation's commit costs, records kept in memory until then: the LookupFile's old
// bytes read once and the before-images read in one run per file that holds some; then the
// journal written and put on the disk, the records written in one run per file (for the
// neighbouring slots of these cases), both files put on the disk, the look-up table written
// and put on the disk.
int CommitReads(int files_with_images) {
  // A change that writes over records in both the index and the data file costs 1 + 2 = 3 reads.
  // An add at the end of the files into an empty chain writes over no record and costs 1.
  return 1 + files_with_images;
}
// The four pairs are: journal write and flush, one run of records in each file, a flush of each
// file, look-up table write and flush. Flushes count as writes here, which gives 8 in all. A case
// with records in scattered slots would need more runs and break this sum.
constexpr int kCommitWrites = 2 + 2 + 2 + 2;

TEST_F(Chains, FirstRecordIsHeadAndTailOfItsChain) {
  const int slot = Add("FIRST", 5, 3, 1994);
  EXPECT_EQ(slot, 0);
  const store::Record record = Read(0);
  EXPECT_EQ(record.index.add_order, 1);
  EXPECT_EQ(record.data.next, kNone);
  EXPECT_EQ(record.data.prev, kNone);
  // 5 March is chain 31 + 29 + 5 = 65: February counts 29 days whatever the year.
  EXPECT_EQ(db_.lookup.chain_head[65], 0);
  EXPECT_EQ(db_.lookup.chain_tail[65], 0);
  EXPECT_EQ(db_.lookup.add_counter, 1);
  EXPECT_EQ(db_.slot_count, 1);
  EXPECT_TRUE(db_.modified);
  // The new record also joins the list and becomes its current entry. List positions start at 1
  // while slots start at 0, so Entry(1) is slot 0.
  EXPECT_EQ(list_->count, 1);
  EXPECT_EQ(list_->current, 1);
  EXPECT_EQ(list_->Entry(1), 0);
}

TEST_F(Chains, SameDayAndMonthShareAChainWhateverTheYear) {
  Add("A", 5, 3, 1994);
  Add("B", 5, 3, 1995);
  // Day 0 and month 0 give chain 0, which holds undated records apart from the chains of real
  // dates.
  Add("UNDATED", 0, 0, 1990);
  EXPECT_EQ(Walk(65), (std::vector<int>{0, 1}));
  EXPECT_EQ(Walk(0), (std::vector<int>{2}));
  EXPECT_EQ(Read(0).data.next, 1);
  EXPECT_EQ(Read(1).data.prev, 0);
  ExpectSound();
}

TEST_F(Chains, FreedSlotsAreReusedMostRecentFirstThenTheFilesGrow) {
  for (int i = 0; i < 12; ++i) Add(test_support::Numbered("R", i), 1 + i % 3, 1);
  // An empty free list has kNone as its count, not 0. The count therefore goes from kNone to 1 at
  // the first delete and back to kNone when the last free slot is taken.
  EXPECT_EQ(db_.lookup.free_count, kNone);
  DeleteSlot(5);
  EXPECT_EQ(db_.lookup.free_head, 5);
  EXPECT_EQ(db_.lookup.free_count, 1);
  EXPECT_EQ(Read(5).data.next, kNone);
  DeleteSlot(9);
  EXPECT_EQ(db_.lookup.free_head, 9);
  EXPECT_EQ(db_.lookup.free_count, 2);
  // The free list is linked through the data record's next and works as a stack: slot 9 goes in
  // front of slot 5, so the adds below get 9 first and then 5.
  EXPECT_EQ(Read(9).data.next, 5);
  EXPECT_EQ(db_.slot_count, 12);  // deleting never shrinks the files
  ExpectSound();

  EXPECT_EQ(Add("X", 2, 2), 9);
  EXPECT_EQ(db_.lookup.free_count, 1);
  EXPECT_EQ(Add("Y", 2, 2), 5);
  EXPECT_EQ(db_.lookup.free_count, kNone);
  EXPECT_EQ(db_.lookup.free_head, kNone);
  EXPECT_EQ(Add("Z", 2, 2), 12);
  // 2 February is chain 31 + 2 = 33. Chain order follows the order of adding, not the slot
  // numbers.
  EXPECT_EQ(Walk(33), (std::vector<int>{9, 5, 12}));
  // Deleting does not turn the counter back: 12 records and then X, Y and Z make this the 15th
  // add, although it sits in slot 12.
  EXPECT_EQ(Read(12).index.add_order, 15);
  ExpectSound();
}

TEST_F(Chains, DeletedSlotKeepsTheLookOfADeletedRecord) {
  Add("ONE", 7, 7, 2001);
  const store::Record before = Read(0);
  DeleteSlot(0);
  const store::Record after = Read(0);
  EXPECT_EQ(after.index.status, 'D');
  EXPECT_EQ(after.index.key.length, 1);
  EXPECT_EQ(after.index.key.chars[0], 0xFF);
  EXPECT_EQ(after.index.day, 255);
  EXPECT_EQ(after.index.month, 255);
  EXPECT_EQ(after.index.year, kNone);
  // The add order is the one index field checked here that outlives the delete; key, day, month
  // and year are overwritten with the values above.
  EXPECT_EQ(after.index.add_order, before.index.add_order);
  EXPECT_EQ(after.data.status, 'D');
  EXPECT_EQ(after.data.next, kNone);
  // Everything else in the DataRecord keeps its bytes.
  store::DataRecord expected = before.data;
  // Status is the one field to adjust. A delete also sets next, but this record was alone on its
  // chain, so its next was kNone beforehand.
  expected.status = 'D';
  EXPECT_EQ(after.data, expected);
  EXPECT_EQ(db_.lookup.chain_head[store::DayOfYear(7, 7)], kNone);
  EXPECT_EQ(list_->count, 0);
  // With no entry left, current is 0, which is no valid position.
  EXPECT_EQ(list_->current, 0);
}

TEST_F(Chains, ChangingOnlyTheYearKeepsTheChainPosition) {
  Add("A", 10, 3);
  Add("B", 10, 3);
  Add("C", 10, 3);
  Load(1);
  db_.current.index.year = 1999;
  db_.current.data.topic.Set("changed");
  io_.Reset();
  ASSERT_TRUE(store::ModifyRecord(db_, 1, db_.current));
#if QUILLDEX_FAULT_LAYER
  // One read for the record itself plus 3 for the commit, 4 in all. The neighbours are not read,
  // because a record that keeps its day and month keeps its links. The counts are checked before
  // Walk and Read can add reads of their own.
  EXPECT_EQ(io_.reads, 1 + CommitReads(2));
  EXPECT_EQ(io_.writes, kCommitWrites);
#endif
  EXPECT_EQ(Walk(70), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Read(1).index.year, 1999);
  EXPECT_EQ(Read(1).data.topic.Get(), "changed");
  ExpectSound();
}

TEST_F(Chains, ChangingTheMonthMovesTheRecordToTheTailOfItsNewChain) {
  Add("A", 10, 3);
  Add("B", 10, 3);
  Add("C", 10, 3);
  Add("D", 10, 4);
  Load(1);
  db_.current.index.month = 4;
  ASSERT_TRUE(store::ModifyRecord(db_, 1, db_.current));
  EXPECT_EQ(Walk(store::DayOfYear(3, 10)), (std::vector<int>{0, 2}));
  // Slot 1 follows slot 3 although its number is lower and it was added earlier: a moved record is
  // linked in behind the tail, as a new one would be.
  EXPECT_EQ(Walk(store::DayOfYear(4, 10)), (std::vector<int>{3, 1}));
  ExpectSound();
}

// A change between two dates of one chain (undated day 5 and 5 January are both chain 5)
// still moves the record to the tail.
TEST_F(Chains, ChangeOfMonthWithinTheSameChainMovesToItsTail) {
  Add("A", 5, 1);
  Add("B", 5, 1);
  Load(0);
  // Day 5 without a month is still chain 5, so comparing chain numbers would find nothing to move.
  // The expected order 1, 0 holds only if day and month themselves are compared.
  db_.current.index.month = 0;
  ASSERT_TRUE(store::ModifyRecord(db_, 0, db_.current));
  EXPECT_EQ(Walk(5), (std::vector<int>{1, 0}));
  ExpectSound();
}

// One delete from a chain of fresh records; left lists the slots that must remain, in chain order.
struct DeleteCase {
  const char* name;
  int records;  // on one chain, slots 0..records-1
  int deleted;
  std::vector<int> left;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}  // stable test names

class DeleteOnChain : public Chains, public ::testing::WithParamInterface<DeleteCase> {};

// Covers the four places a record can hold on its chain. Deleting slot 0 of three must move the
// head to 1, deleting slot 2 must move the tail back to 1, and deleting a sole record must set
// both ends to kNone.
TEST_P(DeleteOnChain, LeavesHeadTailAndLinksConsistent) {
  const DeleteCase& c = GetParam();
  for (int i = 0; i < c.records; ++i) Add(test_support::Numbered("R", i), 1, 6);
  const int chain = store::DayOfYear(6, 1);
  DeleteSlot(c.deleted);
  EXPECT_EQ(Walk(chain), c.left);
  // The test for empty comes first because front() and back() are undefined on an empty vector.
  EXPECT_EQ(db_.lookup.chain_head[chain], c.left.empty() ? kNone : c.left.front());
  EXPECT_EQ(db_.lookup.chain_tail[chain], c.left.empty() ? kNone : c.left.back());
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Store, DeleteOnChain,
                         ::testing::Values(DeleteCase{"Head", 3, 0, {1, 2}},
                                           DeleteCase{"Middle", 3, 1, {0, 2}},
                                           DeleteCase{"Tail", 3, 2, {0, 1}},
                                           DeleteCase{"Only", 1, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chains, DeletingAJoinedRecordRemovesItFromEachJoinKeepingThemPacked) {
  for (int i = 0; i < 6; ++i) Add(test_support::Numbered("R", i), 2, 2);
  // Slot 3 gets its join with 1 before the one with 0, so it has a partner that must survive the
  // delete. Slots 2, 4 and 5 are joined to 0 alone and must end up with no joins.
  Join(1, 3);
  Join(0, 3);  // 3 joins [1, 0, ...]
  Join(2, 0);  // 0 joins [3, 2, ...]
  Join(4, 0);  // 0 joins [3, 2, 4, ...]
  Join(0, 5);  // 0 joins [3, 2, 4, 5]
  ExpectSound();
  DeleteSlot(0);
  const std::array<int16_t, 8> three = {1, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
  EXPECT_EQ(Read(3).data.joins, three);
  for (int joined : {2, 4, 5}) EXPECT_EQ(Read(joined).data.joins, store::DataRecord::EmptyJoins());
  ExpectSound();
}

TEST_F(Chains, DeletingASlotListedThreeTimesRemovesEveryOccurrence) {
  Add("A", 1, 1);  // list: 0
  Add("B", 1, 1);  // list: 0 1
  list_->Append(0);
  list_->Append(1);
  list_->Append(0);  // list: 0 1 0 1 0
  // Position 3 holds slot 0, the record to delete. Positions 1, 3 and 5 all name it and vanish
  // together, leaving 1 1. Current ends at position 1, formerly position 2, the nearest surviving
  // entry before the deleted one.
  list_->current = 3;
  ASSERT_TRUE(store::DeleteRecord(db_, *list_));
  EXPECT_EQ(list_->count, 2);
  EXPECT_EQ(list_->current, 1);
  EXPECT_EQ(list_->Entry(1), 1);
  EXPECT_EQ(list_->Entry(2), 1);
}

// Deleting an already deleted slot (a stale list entry) must not put it on the free list twice.
TEST_F(Chains, DeletingADeletedSlotChangesNothing) {
  Add("A", 1, 1);
  Add("B", 1, 1);
  DeleteSlot(0);
  // A copy of the whole table, so that a second link in the free list, a changed count or a moved
  // chain end would each show up in the comparison.
  const store::LookupTable table = db_.lookup;
  // DeleteSlot took slot 0 off the list, so the stale entry has to be put back by hand. The delete
  // is then expected to succeed without writing.
  list_->Append(0);
  list_->current = list_->count;
  io_.Reset();
  EXPECT_TRUE(store::DeleteRecord(db_, *list_));
#if QUILLDEX_FAULT_LAYER
  EXPECT_EQ(io_.writes, 0);
#endif
  EXPECT_EQ(db_.lookup, table);
  ExpectSound();
}

// Writes a consistent closed Database of `records` undated records on chain 0.
void WriteFullDatabase(StoreTest& test, int records) {
  // Builds the files as bytes instead of adding records one by one. It needs at least one record,
  // since with none the head would still name slot 0, and slot numbers must fit in int16_t.
  std::vector<uint8_t> index(records * store::kIndexEntryBytes);
  std::vector<uint8_t> data(records * store::kDataRecordBytes);
  for (int s = 0; s < records; ++s) {
    store::IndexEntry entry;
    entry.status = 'E';
    entry.add_order = s + 1;
    entry.key.Set("K");
    store::DataRecord record;
    record.status = 'E';
    // Chains the slots in rising order: of three records, slot 0 has next 1, slot 1 has prev 0 and
    // next 2, and slot 2 has prev 1 and next kNone.
    record.prev = s == 0 ? kNone : static_cast<int16_t>(s - 1);
    record.next = s == records - 1 ? kNone : static_cast<int16_t>(s + 1);
    store::EncodeIndexEntry(
        entry, std::span<uint8_t, store::kIndexEntryBytes>(
                   index.data() + s * store::kIndexEntryBytes, store::kIndexEntryBytes));
    store::EncodeDataRecord(
        record, std::span<uint8_t, store::kDataRecordBytes>(
                    data.data() + s * store::kDataRecordBytes, store::kDataRecordBytes));
  }
  store::LookupTable table = store::NewLookupTable();
  table.in_use = kNone;
  table.chain_head[0] = 0;
  table.chain_tail[0] = static_cast<int16_t>(records - 1);
  // Matches the highest add order given out above, s + 1 for the last slot, so the next add would
  // get records + 1.
  table.add_counter = records;
  std::vector<uint8_t> lookup(store::kLookupBytes);
  store::EncodeLookupTable(
      table, std::span<uint8_t, store::kLookupBytes>(lookup.data(), store::kLookupBytes));
  test.WriteFileBytes("FULL.QDL", lookup);
  test.WriteFileBytes("FULL.QDI", index);
  test.WriteFileBytes("FULL.QDD", data);
}

// Built on StoreTest and not on Chains, because Chains opens a Database in SetUp, and here the
// files must be written and the name set before Open.
TEST_F(StoreTest, FullDatabaseRefusesAddsUntilARecordIsDeleted) {
  WriteFullDatabase(*this, store::kMaxSlots);
  store::SetDatabaseName(db_, "D:\\", "FULL");
  Open();
  EXPECT_FALSE(store::CanAdd(db_));
  io_.Reset();
  Compose("NEW", 0, 0);
  EXPECT_FALSE(store::AddRecord(db_, db_.current, *list_).has_value());
#if QUILLDEX_FAULT_LAYER
  // The refusal is decided from what is in memory, without touching the disk. It is an ordinary
  // answer, not a failure, so nothing is reported and the Database is not halted.
  EXPECT_EQ(io_.reads + io_.writes, 0);
#endif
  EXPECT_TRUE(reporter_.operations.empty());
  EXPECT_FALSE(db_.halted);

  // The freed slot is the only room there is: the next add must take slot 100, after which the
  // Database is full again at the same slot count.
  DeleteSlot(100);
  EXPECT_TRUE(store::CanAdd(db_));
  EXPECT_EQ(Add("NEW", 0, 0), 100);
  EXPECT_FALSE(store::CanAdd(db_));
  EXPECT_EQ(db_.slot_count, store::kMaxSlots);
}

// One operation with its expected cost. What prepare reads and writes is not counted, since the
// counters are reset between prepare and run.
struct BudgetCase {
  const char* name;
  std::function<void(Chains&)> prepare;  // leaves the operation's input in the CurrentRecord
  std::function<bool(Chains&)> run;
  int reads;   // the operation's own reads of records it has not written yet
  int images;  // files holding records it writes over (0 to 2)
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
  *os << c.name;
}  // stable test names

class IoBudget : public Chains, public ::testing::WithParamInterface<BudgetCase> {};

// The number of reads and writes of each operation, counted at the DOS layer: a record the
// operation has written is read back from memory, and whatever it writes, the writes are those
// of one commit.
TEST_P(IoBudget, OperationsTouchOnlyTheirFixedRecords) {
  QUILLDEX_NEEDS_FAULT_LAYER();
  const BudgetCase& c = GetParam();
  c.prepare(*this);
  io_.Reset();
  ASSERT_TRUE(c.run(*this));
  // For the change of date from the middle of a chain this is 4 reads of its own plus 1 + 2 for
  // the commit, 7 in all. ExpectSound comes after both counts so that it cannot disturb them.
  EXPECT_EQ(io_.reads, c.reads + CommitReads(c.images));
  EXPECT_EQ(io_.writes, kCommitWrites);
  ExpectSound();
}

bool AddComposed(Chains& t) {
  return store::AddRecord(t.db_, t.db_.current, *t.list_).has_value();
}

INSTANTIATE_TEST_SUITE_P(
    Store, IoBudget,
    ::testing::Values(
        BudgetCase{"AddToEmptyChainAtEnd", [](Chains& t) { t.Compose("A", 1, 1); }, AddComposed, 0,
                   0},
        BudgetCase{"AddIntoFreedSlotAfterATail",
                   [](Chains& t) {
                     // C has the date of A, so the add needs two existing records: freed slot 1,
                     // whose next becomes the free head, and slot 0, the tail it is linked behind.
                     t.Add("A", 1, 1);
                     t.Add("B", 2, 1);
                     t.DeleteSlot(1);
                     t.Compose("C", 1, 1);
                   },
                   AddComposed, 2, 2},
        BudgetCase{"ChangeKeepingTheDate",
                   [](Chains& t) {
                     t.Add("A", 1, 1);
                     t.Load(0);
                     t.db_.current.index.key.Set("CHANGED");
                   },
                   [](Chains& t) { return store::ModifyRecord(t.db_, 0, t.db_.current); }, 1, 2},
        BudgetCase{"ChangeOfDateFromMiddleToNonEmptyChain",
                   [](Chains& t) {
                     // Slot 1 lies between 0 and 2 and moves behind slot 3. That makes the four
                     // reads: the record, its two old neighbours and the tail of the new chain.
                     t.Add("A", 1, 1);
                     t.Add("B", 1, 1);
                     t.Add("C", 1, 1);
                     t.Add("D", 2, 2);
                     t.Load(1);
                     t.db_.current.index.day = 2;
                     t.db_.current.index.month = 2;
                   },
                   [](Chains& t) { return store::ModifyRecord(t.db_, 1, t.db_.current); }, 4, 2},
        BudgetCase{"DeleteMiddleWithEightJoins",
                   [](Chains& t) {
                     // Slots 2 to 9 fill all eight join places of slot 1. Slot 2 is thus both a
                     // joined record and the next neighbour, and costs one read instead of two.
                     for (int i = 0; i < 11; ++i) t.Add(test_support::Numbered("R", i), 3, 3);
                     for (int j = 2; j < 10; ++j) t.Join(1, j);
                     t.list_->current = 2;  // slot 1
                   },
                   // The next neighbour's read comes from memory: the joins' step wrote it.
                   [](Chains& t) { return store::DeleteRecord(t.db_, *t.list_); }, 11, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// One kind of damage together with the operation that must run into it. The function returns the
// operation's result, which has to be false.
struct DamageCase {
  const char* name;
  // Damages the open Database (its look-up table or its files) and runs one operation.
  std::function<bool(Chains&)> damage_and_run;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}  // stable test names

class Damage : public Chains, public ::testing::WithParamInterface<DamageCase> {};

// A slot from a damaged file never leads outside the files' records: the operation reports
// corruption before its first write, and nothing else is done.
TEST_P(Damage, IsReportedAsCorruptionBeforeAnyWrite) {
  // The cases rely on the state built here: six slots, 0 to 5; chain 95 with 0 1 2 3; slot 5 alone
  // on the chain of 6 June; slot 4 the sole free slot; and the list 0 1 2 3 5. Changing these
  // steps changes what the slot numbers below mean.
  for (int i = 0; i < 4; ++i) Add(test_support::Numbered("R", i), 4, 4);  // chain 95: 0 1 2 3
  Add("S", 5, 5);                                                         // slot 4
  DeleteSlot(4);                                                          // free list: 4
  Add("T", 6, 6);                                                         // slot 4 again
  Add("U", 6, 6);                                                         // slot 5
  Join(0, 4);
  Join(1, 5);
  DeleteSlot(4);  // free list: 4; slot 1 and 5 joined
  // Taken after the setup, so that a refused add that had already lengthened a file would be
  // noticed.
  const auto index_size = FileBytes("TEST.QDI").size();
  const auto data_size = FileBytes("TEST.QDD").size();
  io_.Reset();
  EXPECT_FALSE(GetParam().damage_and_run(*this));
  EXPECT_EQ(reporter_.corruptions, 1);
  EXPECT_TRUE(reporter_.operations.empty());
  EXPECT_TRUE(db_.halted);
#if QUILLDEX_FAULT_LAYER
  EXPECT_EQ(io_.database_writes, 0);  // the journal may have begun: it is rolled back
#endif
  EXPECT_EQ(FileBytes("TEST.QDI").size(), index_size);
  EXPECT_EQ(FileBytes("TEST.QDD").size(), data_size);
}

// 31 + 29 + 31 + 4 = 95. As a const int with a constant value it can be used in the lambdas below
// without a capture.
const int kChain = 95;  // 4 April

INSTANTIATE_TEST_SUITE_P(
    Store, Damage,
    ::testing::Values(
        DamageCase{"ChainTailFarOutside",
                   [](Chains& t) {
                     t.db_.lookup.chain_tail[kChain] = 30000;
                     return t.AddOn(4, 4);
                   }},
        DamageCase{"ChainTailNegative",
                   [](Chains& t) {
                     // Must be refused as a bad slot and not taken for the mark of an empty chain.
                     t.db_.lookup.chain_tail[kChain] = -3;
                     return t.AddOn(4, 4);
                   }},
        DamageCase{"ChainHeadWithoutTail",
                   [](Chains& t) {
                     // The head still names slot 0. Treating the chain as empty would put the new
                     // record at its head and lose slots 0 to 3.
                     t.db_.lookup.chain_tail[kChain] = store::kNone;
                     return t.AddOn(4, 4);
                   }},
        DamageCase{"FreeHeadOutside",
                   [](Chains& t) {
                     // Chain 1 is empty and sound, so in this case and the next two the free list
                     // alone can stop the add.
                     t.db_.lookup.free_head = 20000;
                     return t.AddOn(1, 1);
                   }},
        DamageCase{"FreeHeadOnALiveRecord",
                   [](Chains& t) {
                     // Slot 2 exists, so a range check would let it through. Its status has to be
                     // looked at, or the add would overwrite a live record.
                     t.db_.lookup.free_head = 2;
                     return t.AddOn(1, 1);
                   }},
        DamageCase{"FreeListLinkOutside",
                   [](Chains& t) {
                     // Slot 4 itself is a proper free slot. The damage is in its link, which would
                     // become the new free head once the slot is taken.
                     t.Poke(4, [](store::DataRecord& r) { r.next = -40; });
                     return t.AddOn(1, 1);
                   }},
        DamageCase{"NextOutsideOnDelete",
                   [](Chains& t) {
                     t.Poke(1, [](store::DataRecord& r) { r.next = 30000; });
                     t.list_->Append(1);
                     t.list_->current = t.list_->count;
                     return store::DeleteRecord(t.db_, *t.list_);
                   }},
        DamageCase{"PrevNegativeOnChangeOfDate",
                   [](Chains& t) {
                     t.Poke(2, [](store::DataRecord& r) { r.prev = -2; });
                     t.Load(2);
                     // The new day forces the record off its chain, and that is when the damaged
                     // prev is needed. A change that kept the date would leave the links alone.
                     t.db_.current.index.day = 9;
                     return store::ModifyRecord(t.db_, 2, t.db_.current);
                   }},
        DamageCase{"NeighbourNotPointingBack",
                   [](Chains& t) {
                     // Every slot named here exists, but slot 1 now points past slot 2 while slot
                     // 2 still has 1 as its prev. Comparing the two links with each other reveals
                     // it; checking ranges does not.
                     t.Poke(1, [](store::DataRecord& r) { r.next = 3; });
                     t.Load(2);
                     t.db_.current.index.day = 9;
                     return store::ModifyRecord(t.db_, 2, t.db_.current);
                   }},
        DamageCase{"NextOf40000OnDeleteOfAJoinedRecord",
                   [](Chains& t) {
                     // In int16_t 40000 becomes 40000 - 65536 = -25536, so this is a large
                     // negative slot. Slot 1 is also joined to slot 5, and the join must not reach
                     // the files either.
                     t.Poke(1, [](store::DataRecord& r) { r.next = static_cast<int16_t>(40000); });
                     t.list_->current = 2;  // slot 1
                     return store::DeleteRecord(t.db_, *t.list_);
                   }},
        DamageCase{"NewChainHeadWithoutTailOnChangeOfDate",
                   [](Chains& t) {
                     // Chain 95, which the record leaves, is sound; the fault is at the
                     // destination, where slot 5 is still the head. The move must fail as a whole,
                     // with the record not taken off its old chain on disk.
                     t.db_.lookup.chain_tail[store::DayOfYear(6, 6)] = store::kNone;
                     t.Load(2);
                     t.db_.current.index.day = 6;
                     t.db_.current.index.month = 6;
                     t.io_.Reset();
                     return store::ModifyRecord(t.db_, 2, t.db_.current);
                   }},
        DamageCase{"JoinOf40000",
                   [](Chains& t) {
                     t.Poke(0,
                            [](store::DataRecord& r) { r.joins[0] = static_cast<int16_t>(40000); });
                     t.list_->current = 1;
                     return store::DeleteRecord(t.db_, *t.list_);
                   }},
        DamageCase{"JoinOutside",
                   [](Chains& t) {
                     t.Poke(0, [](store::DataRecord& r) { r.joins[0] = 30000; });
                     t.list_->current = 1;
                     return store::DeleteRecord(t.db_, *t.list_);
                   }},
        DamageCase{"JoinNegative",
                   [](Chains& t) {
                     // A join of -1 counts as damage, not as an unused place; unused places hold
                     // kNone.
                     t.Poke(0, [](store::DataRecord& r) { r.joins[0] = -1; });
                     t.list_->current = 1;
                     return store::DeleteRecord(t.db_, *t.list_);
                   }},
        DamageCase{"ListSlotOutside",
                   [](Chains& t) {
                     // Here the files are sound and the list entry is wrong: slots coming from the
                     // list are checked like those read from disk.
                     t.list_->Append(25000);
                     t.list_->current = t.list_->count;
                     return store::DeleteRecord(t.db_, *t.list_);
                   }},
        DamageCase{"ChangeOfADeletedSlot",
                   [](Chains& t) {
                     // Slot 4 is on the free list. Writing a live record there would leave it to
                     // be handed out again by a later add. Unlike a repeated delete, which
                     // succeeds quietly, this counts as corruption.
                     t.Compose("X", 1, 1);
                     return store::ModifyRecord(t.db_, 4, t.db_.current);
                   }},
        DamageCase{"ChainInACircle",
                   [](Chains& t) {
                     // The links now run 0 1 2 3 0 and the callback never asks to stop, so the
                     // walk must notice the circle by itself or it would not end.
                     t.Poke(3, [](store::DataRecord& r) { r.next = 0; });
                     return store::WalkChain(t.db_, kChain,
                                             [](int, const store::DataRecord&) { return true; });
                   }},
        DamageCase{"ReadOutside",
                   [](Chains& t) {
                     // Slot 5 is the last, so 6 is the first slot past the end. The next case
                     // writes slot 7, which would leave slot 6 as a gap in the files.
                     store::Record record;
                     return store::ReadRecord(t.db_, 6, record);
                   }},
        DamageCase{"WriteLeavingAHole",
                   [](Chains& t) { return store::WriteRecord(t.db_, 7, t.db_.current); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace storetest
