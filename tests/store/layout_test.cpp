// Byte layouts of the three Database files and the date-chain rule.
#include <array>
#include <random>

#include "store/bytes.h"
#include "store/day_of_year.h"
#include "store_fixture.h"

namespace storetest {
namespace {

// Pins the encoders to offsets and values written out by hand, then checks that decoding and
// encoding again loses nothing. The fixed offsets catch a field misplaced by encoder and decoder
// alike, which a round trip alone would let through. The remaining tests cover text beyond its
// capacity and the number given to a month and day. Only the first test opens a Database; the
// others work in memory.
int16_t Word(const std::vector<uint8_t>& bytes, std::size_t offset) {
  return store::DecodeFixed16(bytes.data() + offset);
}

TEST_F(StoreTest, FreshLookupFileIsByteExact) {
  Open();
  EXPECT_EQ(FileBytes("TEST.QDI").size(), 0u);
  EXPECT_EQ(FileBytes("TEST.QDD").size(), 0u);
  const std::vector<uint8_t> bytes = FileBytes("TEST.QDL");
  ASSERT_EQ(bytes.size(), 2048u);
  for (std::size_t offset = 0; offset <= 2040; offset += 2) {
    const int16_t expected = offset == 1470 ? 32766 : 32767;
    ASSERT_EQ(Word(bytes, offset), expected) << "offset " << offset;
  }
  EXPECT_EQ(Word(bytes, 2042), 102);
  EXPECT_EQ(store::DecodeFixed32(bytes.data() + 2044), 0);
  // Word uses the store's own decoder, so a byte order wrong in both directions would pass above;
  // the raw bytes pin the low byte first.
  EXPECT_EQ(bytes[2042], 102);
  EXPECT_EQ(bytes[2043], 0);
}

TEST(Layout, FieldsLandAtTheirOffsets) {
  store::IndexEntry entry;
  entry.status = 'E';
  entry.add_order = 0x01020304;
  entry.day = 5;
  entry.month = 3;
  entry.year = 1994;
  entry.key.Set("KEY");
  std::array<uint8_t, store::kIndexEntryBytes> index{};
  store::EncodeIndexEntry(entry, index);
  // Numbers lie low byte first: 0x01020304 gives 4, 3, 2, 1 at offsets 1 to 4. The key's length is
  // at 9, its text from 10, blank-padded up to 57.
  const std::vector<std::pair<std::size_t, uint8_t>> index_bytes = {
      {0, 'E'},         {1, 4},         {2, 3}, {3, 2},    {4, 1},    {5, 5},    {6, 3},
      {7, 1994 & 0xFF}, {8, 1994 >> 8}, {9, 3}, {10, 'K'}, {12, 'Y'}, {13, ' '}, {57, ' '}};
  for (const auto& [offset, value] : index_bytes) EXPECT_EQ(index[offset], value) << offset;

  store::DataRecord record;
  record.next = 7;
  record.prev = -2;
  record.joins[0] = 0x1234;
  record.status = 'D';
  record.topic.Set("T");
  record.supp1.Set("S1");
  record.supp3.Set("S3");
  record.note_line1.Set("N1");
  record.note_line4.Set("N4");
  record.program.Set("P");
  record.parameters.Set("Q");
  std::array<uint8_t, store::kDataRecordBytes> data{};
  store::EncodeDataRecord(record, data);
  // An unset join is expected as 32767, hence 0xFF, 0x7F at 6 and 7. Each note line takes 63
  // bytes: the first starts at 105, the fourth at 105 + 3 * 63 = 294.
  const std::vector<std::pair<std::size_t, uint8_t>> data_bytes = {
      {0, 7},     {1, 0},     {2, 0xFE},  {3, 0xFF},  {4, 0x34}, {5, 0x12},  {6, 0xFF},
      {7, 0x7F},  {19, 0x7F}, {20, 'D'},  {21, 1},    {22, 'T'}, {42, 2},    {44, '1'},
      {63, 0},    {85, 'S'},  {105, 2},   {107, '1'}, {294, 2},  {296, '4'}, {357, 1},
      {358, 'P'}, {398, 1},   {399, 'Q'}, {449, ' '}, {453, ' '}};
  for (const auto& [offset, value] : data_bytes) EXPECT_EQ(data[offset], value) << offset;
}

// Decoding and encoding again reproduces any bytes, including text bytes past the length.
TEST(Layout, ArbitraryRecordsRoundTripByteExact) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 50; ++round) {
    std::array<uint8_t, store::kIndexEntryBytes> index{};
    std::array<uint8_t, store::kDataRecordBytes> data{};
    std::array<uint8_t, store::kLookupBytes> lookup{};
    for (auto& b : index) b = static_cast<uint8_t>(byte(random));
    for (auto& b : data) b = static_cast<uint8_t>(byte(random));
    for (auto& b : lookup) b = static_cast<uint8_t>(byte(random));
    std::array<uint8_t, store::kIndexEntryBytes> index_again{};
    std::array<uint8_t, store::kDataRecordBytes> data_again{};
    std::array<uint8_t, store::kLookupBytes> lookup_again{};
    // Many random length bytes exceed the text's capacity; decoding must keep them as found and
    // leave the clamping to Get.
    store::EncodeIndexEntry(store::DecodeIndexEntry(index), index_again);
    store::EncodeDataRecord(store::DecodeDataRecord(data), data_again);
    store::EncodeLookupTable(store::DecodeLookupTable(lookup), lookup_again);
    ASSERT_EQ(index, index_again);
    ASSERT_EQ(data, data_again);
    ASSERT_EQ(lookup, lookup_again);
  }
}

TEST(Layout, TextIsCutToCapacityAndDamagedLengthIsClamped) {
  store::Text<48> key;
  key.Set(std::string(49, 'x'));
  EXPECT_EQ(key.length, 48);
  EXPECT_EQ(key.Get(), std::string(48, 'x'));
  key.length = 200;  // as read from a damaged file
  EXPECT_EQ(key.Get().size(), 48u);
}

TEST(Layout, DayOfYear) {
  struct Case {
    int month, day, chain;
  };
  // February counts 29 days, so 1 March is 31 + 29 + 1 = 61. The day is not held to its month: 31
  // February gives 62, as 2 March does. Month 0 adds nothing.
  const Case cases[] = {{0, 0, 0},  {1, 1, 1},     {2, 29, 60},   {3, 1, 61},
                        {3, 5, 65}, {12, 31, 366}, {2, 31, 62},   {4, 1, 92},
                        {0, 5, 5},  {13, 1, -1},   {255, 255, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(store::ChainOfDate(c.month, c.day), c.chain) << c.month << "/" << c.day;
  }
  // 335 + 32 = 367 lies past the highest number, 366.
  EXPECT_EQ(store::ChainOfDate(12, 32), -1);
  EXPECT_EQ(store::DayOfYear(13, 1), -1);
}

}  // namespace
}  // namespace storetest
