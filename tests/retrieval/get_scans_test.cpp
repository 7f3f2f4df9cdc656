// The Get retrievals called directly: each row is a query and the slots it must put on the
// ItemList, in the order found; an empty row means nothing found, so the previous list and its
// position must come back.
#include "retrieval/get_scans.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "retrieval/retrieval.h"
#include "store/data_record.h"
#include "store/index_entry.h"
#include "tests/retrieval/get_fixture.h"

namespace gettest {
namespace {

using retrieval::DateTexts;
using Run = std::function<bool(store::Database&, session::ItemList&, const dos::DateTime&)>;

// One row of the table. The retrieval is held as a callable, so scans with different arguments fit
// in one table, and empty slots mean that nothing is to be found.
struct Query {
  const char* name;
  Run run;
  std::vector<int> slots;
};

// The text is captured by value because the callable outlives this call: it runs later, on the
// database of the test that takes the row. Database, list and today's date are passed in then,
// which gives all five helpers one signature.
Run Key(std::string text) {
  return [text](store::Database& db, session::ItemList& l, const dos::DateTime&) {
    return retrieval::KeyScan(db, l, text);
  };
}
Run Topic(std::string text) {
  return [text](store::Database& db, session::ItemList& l, const dos::DateTime&) {
    return retrieval::TopicScan(db, l, text);
  };
}
// The one helper that uses today's date, since DateGet treats the current year and day specially.
// With the clock at 15 March 1996, asking for 29 February 1996 also takes slot 8, which has no
// year, while asking for 1992 does not. Asking for today itself also takes the undated slots 3 and
// 4.
Run Date(DateTexts date) {
  return [date](store::Database& db, session::ItemList& l, const dos::DateTime& today) {
    return retrieval::DateGet(db, l, date, today);
  };
}
// Undated records sort as month 0 and day 0 of their year. Slot 5 therefore counts as 19950000: it
// lies inside 1994 to 1995 but just below 19950101, so the range for 1995 alone leaves it out.
Run Range(DateTexts a, DateTexts b) {
  return [a, b](store::Database& db, session::ItemList& l, const dos::DateTime&) {
    return retrieval::DateRangeScan(db, l, a, b);
  };
}
// Record numbers start at 1 and slots at 0, and the two ends may come in either order. Records 20
// to 5 are slots 4 to 19, of which 18 and 19 are deleted, so 4 to 17 remain.
Run Records(std::string a, std::string b) {
  return [a, b](store::Database& db, session::ItemList& l, const dos::DateTime&) {
    return retrieval::RecordRangeFetch(db, l, a, b);
  };
}

// The slots from one end to the other, both included, less those named in leave_out.
std::vector<int> Span(int from, int to, std::vector<int> leave_out = {}) {
  std::vector<int> slots;
  for (int s = from; s <= to; ++s) {
    if (std::find(leave_out.begin(), leave_out.end(), s) == leave_out.end()) slots.push_back(s);
  }
  return slots;
}

// Wildcard dates expect calendar order with undated records first: all dates of 1995 give 5
// (undated), 15 (1 January), 2 (15 March) and 14 (31 December). Key, Topic and range rows expect
// ascending slots. An end outside the file voids the whole record range, so 1 to 41 finds nothing
// rather than the first 40.
const std::vector<Query>& Queries() {
  static const std::vector<Query> queries = {
      // Key and Topic: the first characters in any case, blanks counting.
      {"key AB", Key("AB"), {3, 4, 7}},
      {"key with trailing blank", Key("AB "), {3}},
      {"key with punctuation", Key("O'B"), {8}},
      {"key dots and dashes", Key("X.Y-"), {9}},
      {"key ALPHA", Key("ALPHA"), {0, 1, 2}},
      {"key of deleted records", Key("DEL"), {}},
      {"key nothing", Key("ZZZ"), {}},
      {"all", Key("*.*"), Span(0, 39, {18, 19})},
      {"topic GARDEN", Topic("GARDEN"), {0, 1, 2}},
      {"topic AB", Topic("AB"), {3, 4, 7}},
      {"topic trailing blank", Topic("AB "), {7}},
      {"topic of deleted records", Topic("GONE"), {}},
      {"topic fillers", Topic("FILL"), Span(21, 39)},
      // The exact date, by the Get year rule.
      {"today", Date({"15", "03", "1996"}), {0, 1, 3, 4}},
      {"today with no year", Date({"15", "03", ""}), {1, 4}},
      {"today's day in another year", Date({"15", "03", "1995"}), {2}},
      {"29 February this year", Date({"29", "02", "1996"}), {6, 8}},
      {"29 February 1992", Date({"29", "02", "1992"}), {7}},
      {"undated this year", Date({"", "", "1996"}), {3, 4}},
      {"undated no year", Date({"", "", ""}), {4}},
      {"a year that is not a number counts 0", Date({"04", "07", "19x6"}), {20}},
      {"31 February", Date({"31", "02", "1996"}), {}},
      {"30 February", Date({"30", "02", "1996"}), {}},
      {"day 0 of May", Date({"00", "05", "1996"}), {}},
      // The four wildcard cases.
      {"day and month *", Date({"* ", "* ", "1995"}), {5, 15, 2, 14}},
      {"day and month * no year", Date({"* ", "* ", ""}), {4, 8, 1, 20}},
      {"month * day 30", Date({"30", "* ", "1996"}), {11, 12}},
      {"month * day 31 any year", Date({"31", "* ", "*"}), {13, 14, 16}},
      {"day * in February any year", Date({"* ", "02", "*"}), {9, 10, 6, 7, 8}},
      {"day * in February 1996", Date({"* ", "02", "1996"}), {9, 10, 6, 8}},
      {"29 February any year", Date({"29", "02", "*"}), {6, 7, 8}},
      {"undated any year", Date({"", "", "*"}), {3, 4, 5}},
      {"year * on 31 February", Date({"31", "02", "*"}), {}},
      // Date ranges: YYYYMMDD, both ends included, undated before 1 January.
      {"1995", Range({"01", "01", "1995"}, {"31", "12", "1995"}), {2, 14, 15}},
      {"1995 reversed", Range({"31", "12", "1995"}, {"01", "01", "1995"}), {2, 14, 15}},
      {"1994 to 1995", Range({"01", "01", "1994"}, {"31", "12", "1995"}), {2, 5, 14, 15, 16}},
      {"year with blanks", Range({"01", "01", " 1994 "}, {"31", "12", "1995"}), {2, 5, 14, 15, 16}},
      {"one day", Range({"29", "02", "1996"}, {"29", "02", "1996"}), {6}},
      {"31 February in a range", Range({"31", "02", "1996"}, {"31", "02", "1996"}), {}},
      {"nothing in range", Range({"01", "01", "2001"}, {"31", "12", "2002"}), {}},
      // Record ranges.
      {"20 to 5", Records("20", "5"), Span(4, 17)},
      {"17 between blanks", Records(" 17 ", " 17 "), {16}},
      {"17 18 is cut at the blank", Records("17 18", "17 18"), {16}},
      {"the last slot", Records("40", "40"), {39}},
      {"0", Records("0", "0"), {}},
      {"-5", Records("-5", "-5"), {}},
      {"99999", Records("99999", "99999"), {}},
      {"abc", Records("abc", "abc"), {}},
      {"7-3", Records("7-3", "7-3"), {}},
      {"past the slot count", Records("1", "41"), {}},
      {"empty", Records("", "3"), {}},
  };
  return queries;
}

// Lets a failure name the query; the callable in the row has no readable form of its own.
void PrintTo(const Query& q, std::ostream* os) {
  *os << q.name;
}

// Every query gets a freshly filled database and the two-item previous list from GetTest.
class GetQueries : public GetTest, public testing::WithParamInterface<Query> {};

TEST_P(GetQueries, GiveTheirRecordsInOrderOrThePreviousList) {
  const Query& q = GetParam();
  const bool found = q.run(*db_, *list_, s_->today);
  // The return value must agree with the list, so the table needs no column of its own for it.
  EXPECT_EQ(found, !q.slots.empty());
  if (q.slots.empty()) {
    EXPECT_TRUE(PreviousListIsBack()) << testing::PrintToString(Slots());
  } else {
    EXPECT_EQ(Slots(), q.slots);
    // List positions start at 1, so a successful Get stands on its first record.
    EXPECT_EQ(list_->current, 1);
  }
  // Impossible input such as 31 February or record 99999 is an ordinary miss, and the shell must
  // not have been told of a failure or of damage.
  EXPECT_TRUE(temp_->shell->operations.empty());
  EXPECT_EQ(temp_->shell->corruptions, 0);
}

// The index keeps names unique even where the punctuation that sets rows apart is turned into
// underscores, as in "-5", which becomes _5.
std::string QueryName(const testing::TestParamInfo<Query>& info) {
  std::string name = test_support::Numbered("q", static_cast<long long>(info.index));
  name += '_';
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, GetQueries, testing::ValuesIn(Queries()), QueryName);

// The one exception: a range of only deleted records leaves the list empty.
TEST_F(GetTest, RangeOfDeletedRecordsEmptiesTheList) {
  // Records 19 and 20 are the deleted slots 18 and 19. Both numbers are valid, so this is not the
  // refusal that brings the previous list back.
  EXPECT_FALSE(retrieval::RecordRangeFetch(*db_, *list_, "19", "20"));
  EXPECT_EQ(list_->count, 0);
}

TEST_F(GetTest, AllOnEveryRecordDeletedBringsThePreviousListBack) {
  // Slots 18 and 19 were already deleted in SetUp, so the assertion also requires a second
  // deletion to succeed.
  for (int slot = 0; slot < kSlots; ++slot) ASSERT_TRUE(store::DeleteRecordAt(*db_, slot));
  EXPECT_FALSE(retrieval::KeyScan(*db_, *list_, "*.*"));
  EXPECT_TRUE(PreviousListIsBack());
}

// Damaged length bytes read as the field's capacity, never past the record.
TEST_F(GetTest, DamagedLengthBytesStayInsideTheRecord) {
  store::IndexEntry entry;
  ASSERT_TRUE(store::ReadIndexEntry(*db_, 0, entry));
  // 255 is the largest value the length byte can hold. The text itself stays "Alpha", so slot 0
  // must still be found by its first characters.
  entry.key.length = 255;
  ASSERT_TRUE(store::WriteIndexEntry(*db_, 0, entry));
  store::DataRecord data;
  ASSERT_TRUE(store::ReadDataRecord(*db_, 0, data));
  data.topic.length = 255;
  ASSERT_TRUE(store::WriteDataRecord(*db_, 0, data));
  // Key and Topic are checked separately because they are read from different records, the index
  // entry and the data record.
  EXPECT_TRUE(retrieval::KeyScan(*db_, *list_, "ALPHA"));
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(retrieval::TopicScan(*db_, *list_, "GARDEN"));
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2}));
}

// A chain that turns back on itself or leaves the file is reported as corruption and ends the
// walk; the walk never hangs.
TEST_F(GetTest, BrokenChainLinksAreReportedAsCorruption) {
  // Link 0 leads back to the first record of the chain and makes a loop, 5000 lies far past the 40
  // slots, and -7 is below the first slot.
  for (int16_t link : {int16_t{0}, int16_t{5000}, int16_t{-7}}) {
    SCOPED_TRACE(link);
    // Each link is tried on a rebuilt database, so the damage and the corruption count of one
    // round do not carry into the next.
    temp_.reset();
    SetUp();
    store::DataRecord data;
    ASSERT_TRUE(store::ReadDataRecord(*db_, 1, data));  // the second on the 15 March chain
    data.next = link;
    ASSERT_TRUE(store::WriteDataRecord(*db_, 1, data));
    // The star for the year accepts every record on the chain, so the walk reaches the damaged
    // link. Only the report is checked, not what the walk had gathered by then.
    retrieval::DateGet(*db_, *list_, {"15", "03", "*"}, s_->today);
    EXPECT_EQ(temp_->shell->corruptions, 1);
  }
}

}  // namespace
}  // namespace gettest
