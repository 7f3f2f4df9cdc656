// The record scan: every slot once, in order, across block boundaries, for each way of reading;
// stopping between blocks; failures reported with the store's numbers.
#include "store/record_scan.h"

#include <span>

#include "store/index_entry.h"
#include "store/journal.h"
#include "store/operations.h"
#include "store_fixture.h"
#include "tests/support/numbered.h"

namespace storetest {
namespace {

// One more than two index blocks and many data blocks.
constexpr int kSlots = 2 * store::kIndexScanBlock + 1;

class RecordScanTest : public StoreTest {
 protected:
  // The files of D:\TEST written directly: slot s has Key "K<s>", Topic "T<s>", and every
  // seventh slot is deleted.
  void SetUp() override {
    StoreTest::SetUp();
    std::vector<uint8_t> index(static_cast<std::size_t>(kSlots) * store::kIndexEntryBytes);
    std::vector<uint8_t> data(static_cast<std::size_t>(kSlots) * store::kDataRecordBytes);
    for (int s = 0; s < kSlots; ++s) {
      store::Record r = store::BlankRecord();
      r.index.status = r.data.status = s % 7 == 0 ? store::kStatusDeleted : store::kStatusLive;
      r.index.key.Set(test_support::Numbered("K", s));
      r.data.topic.Set(test_support::Numbered("T", s));
      store::EncodeIndexEntry(
          r.index, std::span<uint8_t, store::kIndexEntryBytes>(
                       index.data() + s * store::kIndexEntryBytes, store::kIndexEntryBytes));
      store::EncodeDataRecord(
          r.data, std::span<uint8_t, store::kDataRecordBytes>(
                      data.data() + s * store::kDataRecordBytes, store::kDataRecordBytes));
    }
    store::LookupTable table = store::NewLookupTable();
    std::vector<uint8_t> lookup(store::kLookupBytes);
    store::EncodeLookupTable(table,
                             std::span<uint8_t, store::kLookupBytes>(lookup.data(), lookup.size()));
    WriteFileBytes("TEST.QDI", index);
    WriteFileBytes("TEST.QDD", data);
    WriteFileBytes("TEST.QDL", lookup);
    Open();
  }
};

// Inside an atomic group the records it has written are still only in memory: a scan begun
// then sees them over what the files hold, in every block and for every way of reading.
TEST_F(RecordScanTest, InsideAGroupSeesTheGroupsOwnWrites) {
  const int slots[] = {1, store::kIndexScanBlock + 3, kSlots - 1};
  store::AtomicGroup group(db_);
  for (const int slot : slots) {
    store::Record r = Read(slot);
    r.index.key.Set("KEPT");
    r.data.topic.Set("KEPT");
    ASSERT_TRUE(store::WriteRecord(db_, slot, r));
  }
  for (const store::ScanParts parts :
       {store::ScanParts::kIndex, store::ScanParts::kData, store::ScanParts::kIndexThenData}) {
    SCOPED_TRACE(static_cast<int>(parts));
    std::vector<int> kept;
    for (store::RecordScan scan(db_, parts); scan.Next();) {
      const bool key = parts != store::ScanParts::kData && scan.index().key.Get() == "KEPT";
      const bool topic = parts != store::ScanParts::kIndex && scan.data().topic.Get() == "KEPT";
      if (key || topic) kept.push_back(scan.slot());
    }
    EXPECT_EQ(kept, std::vector<int>(std::begin(slots), std::end(slots)));
  }
}

TEST_F(RecordScanTest, VisitsEverySlotInOrderWhateverItReads) {
  for (const store::ScanParts parts :
       {store::ScanParts::kIndex, store::ScanParts::kData, store::ScanParts::kIndexThenData}) {
    SCOPED_TRACE(static_cast<int>(parts));
    store::RecordScan scan(db_, parts);
    int expected = 0;
    while (scan.Next()) {
      ASSERT_EQ(scan.slot(), expected);
      if (parts != store::ScanParts::kData) {
        EXPECT_EQ(scan.index().key.Get(), test_support::Numbered("K", expected));
      }
      // The data half is read on demand: only every third slot here.
      if (parts != store::ScanParts::kIndex && expected % 3 == 0) {
        EXPECT_EQ(scan.data().topic.Get(), test_support::Numbered("T", expected));
        EXPECT_EQ(scan.data().status,
                  expected % 7 == 0 ? store::kStatusDeleted : store::kStatusLive);
      }
      ++expected;
    }
    EXPECT_EQ(expected, kSlots);
    EXPECT_EQ(scan.end(), store::ScanEnd::kDone);
    EXPECT_EQ(scan.total(), kSlots);
  }
  EXPECT_TRUE(reporter_.operations.empty());
}

// Large blocks: a whole-file scan of the index costs three reads here, not one per entry.
TEST_F(RecordScanTest, ReadsTheIndexInBlocks) {
  QUILLDEX_NEEDS_FAULT_LAYER();
  const int reads_before = io_.reads;
  store::RecordScan scan(db_, store::ScanParts::kIndex);
  while (scan.Next()) {
  }
  EXPECT_EQ(io_.reads - reads_before, 3);
}

// The interrupt check is asked before every block but the first: a stop leaves whole blocks
// visited, and nothing is reported.
TEST_F(RecordScanTest, StopsBetweenBlocksWhenInterrupted) {
  int asked = 0;
  store::RecordScan scan(db_, store::ScanParts::kIndex, [&] { return ++asked == 2; });
  int visited = 0;
  while (scan.Next()) ++visited;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(visited, 2 * store::kIndexScanBlock);
  EXPECT_EQ(scan.end(), store::ScanEnd::kInterrupted);
  EXPECT_TRUE(reporter_.operations.empty());
}

#if QUILLDEX_FAULT_LAYER
struct ScanFault {
  const char* name;
  store::ScanParts parts;
  dos::IoOp op;
  const char* extension;
  int nth;  // fail the nth such operation on that file after the scan begins
  int operation;
  int visited;
};
void PrintTo(const ScanFault& f, std::ostream* os) {
  *os << f.name;
}

class RecordScanFault : public RecordScanTest, public ::testing::WithParamInterface<ScanFault> {};

TEST_P(RecordScanFault, IsReportedWithTheStoresNumberAndEndsTheScan) {
  const ScanFault& f = GetParam();
  int count = 0;
  machine_->SetIoHook([&](dos::IoOp op, const std::string& path) {
    return op == f.op && path.ends_with(f.extension) && ++count == f.nth ? dos::kDiskRead
                                                                         : dos::kOk;
  });
  store::RecordScan scan(db_, f.parts);
  int visited = 0;
  while (scan.Next()) {
    if (f.parts == store::ScanParts::kIndexThenData && scan.slot() >= 5) scan.data();
    ++visited;
  }
  EXPECT_EQ(scan.end(), store::ScanEnd::kFailed);
  EXPECT_EQ(visited, f.visited);
  EXPECT_EQ(reporter_.operations, std::vector<int>{f.operation});
}

INSTANTIATE_TEST_SUITE_P(
    Store, RecordScanFault,
    ::testing::Values(ScanFault{"OpenIndex", store::ScanParts::kIndex, dos::IoOp::Open, ".QDI", 1,
                                store::op::kOpenIndexFile, 0},
                      ScanFault{"SecondIndexBlock", store::ScanParts::kIndex, dos::IoOp::Read,
                                ".QDI", 2, store::op::kReadIndexFile, store::kIndexScanBlock},
                      ScanFault{"OpenData", store::ScanParts::kData, dos::IoOp::Open, ".QDD", 1,
                                store::op::kOpenDataFile, 0},
                      ScanFault{"ThirdDataBlock", store::ScanParts::kData, dos::IoOp::Read, ".QDD",
                                3, store::op::kReadDataFile, 2 * store::kDataScanBlock},
                      ScanFault{"DataOnDemand", store::ScanParts::kIndexThenData, dos::IoOp::Read,
                                ".QDD", 2, store::op::kReadDataFile, 7}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace storetest
