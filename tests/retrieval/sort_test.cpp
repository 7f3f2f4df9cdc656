// The sort texts and their comparison, the list sort against a plain transcription of the
// insertion by bisection, its stops and failure, and the Sort dialog driven by queued keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "retrieval/list_sort.h"
#include "retrieval/sort_dialog.h"
#include "store/chains.h"
#include "store/sort_keys.h"
#include "tests/support/numbered.h"
#include "tests/support/queued_keys.h"
#include "tests/support/session_fixture.h"

namespace {

// Exercises the sorting of an item list at three depths, from bare texts to the full dialog. The
// text tests build index entries in memory and look at the text and its comparison alone. The list
// tests add records to a temporary session, put chosen slots in its list, run the sort with a
// recording progress object and compare the slots left in the list, for random lists with the
// order BisectionOrder works out. The dialog tests queue their keys or clicks first and then call
// RunSort, which takes them from the device, so what is queued decides the path through the
// dialog.
store::IndexEntry Entry(const std::string& key, int day, int month, int year, int add_order) {
  store::IndexEntry e;
  e.key.Set(key);
  e.day = static_cast<uint8_t>(day);
  e.month = static_cast<uint8_t>(month);
  e.year = static_cast<int16_t>(year);
  e.add_order = add_order;
  return e;
}

// Kind 'D' puts year, month and day, padded with blanks to 4, 2 and 2 places, before the key; 'A'
// pads the order of addition to 5. A blank sorts before the digits, so comparing texts follows the
// numbers: 5 March 1995 gives "1995 3 5" and comes before 12 March, "1995 312". Wider numbers are
// not cut: year 12345 takes five places and moves the rest along.
TEST(SortTextTest, EachKindBuildsItsText) {
  struct Case {
    store::IndexEntry entry;
    char kind;
    std::string text;
  };
  const Case cases[] = {
      {Entry("Paris notes", 5, 3, 1995, 7), 'K', "Paris notes"},
      {Entry("Paris", 5, 3, 1995, 7), 'D', "1995 3 5Paris"},
      {Entry("Paris", 12, 11, 1995, 7), 'D', "19951112Paris"},
      {Entry("x", 0, 0, 1995, 7), 'D', "1995 0 0x"},
      {Entry("x", 5, 3, 0, 7), 'D', "   0 3 5x"},
      {Entry("x", 1, 1, 12345, 7), 'D', "12345 1 1x"},
      {Entry("x", 1, 1, 1990, 42), 'A', "   42"},
      {Entry("x", 1, 1, 1990, 123456), 'A', "123456"},
      {Entry(std::string(48, 'k'), 31, 12, 9999, 1), 'D', "99991231" + std::string(48, 'k')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store::SortText(c.entry, c.kind), c.text) << c.kind << " " << c.text;
  }
}

TEST(SortTextTest, ComparisonUpperCasesOnlyLettersAndPutsPrefixesFirst) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"A", "a", 0},
      {"apple", "APPLE", 0},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"b", "A", 1},
      {"[", "a", 1},  // '[' follows 'A'..'Z' once a is A
      {"\x80", "z", 1},
      {"\xe9", "\xc9", 1},  // bytes above 127 count as they are
      {"", "a", -1},
      {" 5", "12", -1},
      {"1995 3 5", "1995 312", -1},
      {"\x01x", " x", -1},
  };
  for (const Case& c : cases) {
    const int got = store::CompareSortTexts(c.a, c.b);
    // The comparison promises a sign and not a size, so the result is reduced to -1, 0 or 1 before
    // it is checked.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    // The second way to the same order: texts upper-cased beforehand and then compared. Kind 'K'
    // yields the key alone, so an entry with key c.a has c.a as its text, and both ways must agree
    // on the sign.
    const int upper =
        store::CompareUpperSortTexts(store::UpperSortText(Entry(c.a, 0, 0, 0, 0), 'K'),
                                     store::UpperSortText(Entry(c.b, 0, 0, 0, 0), 'K'));
    EXPECT_EQ((upper > 0) - (upper < 0), c.sign) << "upper-cased: " << c.a << " vs " << c.b;
  }
}

// The order of the insertion by bisection, transcribed step by step from its description:
// positions are 1-based, order[1..n-1] sorted, n inserted where the search decides.
std::vector<int16_t> BisectionOrder(const std::vector<store::IndexEntry>& entries,
                                    const std::vector<int16_t>& slots, char kind) {
  const int count = static_cast<int>(slots.size());
  // Takes a 1-based list position, hence the minus 1 when it looks up the slot; the slot then
  // indexes entries directly.
  auto text = [&](int position) { return store::SortText(entries[slots[position - 1]], kind); };
  // Item 1 counts as sorted from the start, so the loop begins at 2 and a list of one item passes
  // through untouched.
  std::vector<int> order{0, 1};  // order[0] unused
  for (int n = 2; n <= count; ++n) {
    const std::string t = text(n);
    int lo = 1, hi = n - 1, at = 0;
    for (;;) {
      // Rounds down, so mid equals lo as soon as hi is at most lo + 1. Before that mid lies
      // strictly between them and either branch below shrinks the range, which is why the loop
      // ends.
      const int mid = (lo + hi) / 2;
      const std::string m = text(order[mid]);
      if (mid == lo) {
        if (store::CompareSortTexts(t, m) < 0) {
          at = lo;
        } else if (lo == n - 1) {
          // Reached when n is 2, the one case where lo and hi start out equal; later hi stays
          // above lo.
          at = n;
        } else {
          // Here hi is lo + 1. If hi is still n - 1 its text has not been compared yet, so it is
          // looked at now. With sorted texts "a", "b" and t = "c", n is 3, mid is 1, "c" is not
          // below "a", and "b" <= "c" gives at = 1 + 2 = 3, the end.
          at = store::CompareSortTexts(text(order[lo + 1]), t) <= 0 ? lo + 2 : lo + 1;
        }
        break;
      }
      // An equal text sends the search to the right, so the new item lands behind its equals and
      // they keep their list order.
      if (store::CompareSortTexts(t, m) < 0) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    // order has n elements here, index 0 included, so at = n inserts at the end and at = 1 just
    // behind the unused place.
    order.insert(order.begin() + at, n);
  }
  std::vector<int16_t> sorted;
  // Turns the 1-based positions back into the slots they stood for.
  for (int i = 1; i <= count; ++i) sorted.push_back(slots[order[i] - 1]);
  return sorted;
}

// Records what the sort reports and can ask it to stop at a chosen check.
class Progress : public retrieval::SortProgress {
 public:
  void ShowPass(int pass) override { passes.push_back(pass); }
  void ShowDone(int done) override { counts.push_back(done); }
  // Counts first and compares afterwards, so the first call is check 1 and a stop_at of 0 cannot
  // match. The answer is true for that one check and false again after it.
  bool Interrupted() override { return ++checks == stop_at; }
  std::vector<int> passes, counts;
  int checks = 0;
  int stop_at = 0;  // 0: never
};

class ListSortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ts_.opened);
    test_support::MakeTestToolkit(s(), device_);
  }
  session::Session& s() { return *ts_.session; }

  // Adds a blank record with this key and date and returns its slot. AddRecord also gets the
  // session's list, and tests that sort straight after adding rely on the new slot being in it.
  int Add(const std::string& key, int day = 0, int month = 0, int year = 0) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(key);
    r.index.day = static_cast<uint8_t>(day);
    r.index.month = static_cast<uint8_t>(month);
    r.index.year = static_cast<int16_t>(year);
    const std::optional<int> slot = store::AddRecord(s().db, r, *s().list);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one; a failed add yields -1.
    EXPECT_TRUE(slot.has_value());
    return slot.value_or(-1);
  }
  // Copies the first count entries; what the array holds beyond them is not part of the list.
  std::vector<int16_t> Entries() const {
    const session::ItemList& l = *ts_.session->list;
    return {l.entries.begin(), l.entries.begin() + l.count};
  }
  // Overwrites the start of the list and sets its count. The current position is lowered if it
  // lies beyond the new end but not raised, so a test that needs a certain position sets it
  // itself.
  void SetEntries(const std::vector<int16_t>& slots) {
    session::ItemList& l = *s().list;
    std::copy(slots.begin(), slots.end(), l.entries.begin());
    l.count = static_cast<int>(slots.size());
    l.current = std::min(l.current, l.count);
  }
  // Reads the index entries in slot order, so that a slot number can serve as the index into the
  // result, as BisectionOrder expects.
  std::vector<store::IndexEntry> AllEntries() {
    std::vector<store::IndexEntry> all(static_cast<std::size_t>(s().db.slot_count));
    for (int slot = 0; slot < s().db.slot_count; ++slot) {
      EXPECT_TRUE(store::ReadIndexEntry(s().db, slot, all[static_cast<std::size_t>(slot)]));
    }
    return all;
  }
  std::vector<int16_t> Slots(const std::vector<int>& order) { return {order.begin(), order.end()}; }

  test_support::TempSession ts_{"quilldex_sort"};
  test_support::BeepCountingDevice device_;
};

TEST_F(ListSortTest, EdgeCasesSortAsDescribed) {
  // The declarators run from left to right, so b is added first and next_year last; the 'A' case
  // below depends on that order.
  const int b = Add("b"), upper_a = Add("A"), lower_a = Add("a");
  // The keys run against the dates: "z" on 5 March must come before "m" on 12 March, which a sort
  // by key would reverse. A zero year, month or day sorts ahead of real ones.
  const int march12 = Add("m", 12, 3, 1995), march5 = Add("z", 5, 3, 1995),
            undated = Add("k", 0, 0, 1995), no_year = Add("y", 5, 3, 0),
            next_year = Add("a", 1, 1, 1996);
  struct Case {
    const char* what;
    std::vector<int> list;
    char kind;
    std::vector<int> sorted;
  };
  const Case cases[] = {
      {"one item", {b}, 'K', {b}},
      {"equal texts keep list order", {b, upper_a, lower_a}, 'K', {upper_a, lower_a, b}},
      {"equal texts, the other way", {lower_a, b, upper_a}, 'K', {lower_a, upper_a, b}},
      {"dates in calendar order",
       {next_year, march12, march5, undated, no_year},
       'D',
       {no_year, undated, march5, march12, next_year}},
      {"order of addition", {next_year, march5, b, lower_a}, 'A', {b, lower_a, march5, next_year}},
      {"a slot twice", {b, upper_a, b}, 'K', {upper_a, b, b}},
  };
  for (const Case& c : cases) {
    SetEntries(Slots(c.list));
    // Set anew because SetEntries may have kept an old position. The sort has to leave it as a
    // position, whichever item then stands there.
    s().list->current = 1;
    Progress progress;
    EXPECT_EQ(retrieval::SortList(s().db, *s().list, c.kind, progress),
              retrieval::ListSortEnd::kSorted)
        << c.what;
    EXPECT_EQ(Entries(), Slots(c.sorted)) << c.what;
    EXPECT_EQ(s().list->count, static_cast<int>(c.list.size())) << c.what;
    EXPECT_EQ(s().list->current, 1) << c.what;
  }
}

// Short lists read their entries one by one, long ones in the scan's blocks: both must give
// the bisection's order, duplicates and repeated slots included.
TEST_F(ListSortTest, RandomListsSortAsTheBisectionDoes) {
  // The seed is fixed, so a given build sorts the same lists on each run.
  std::mt19937 random(20261222);
  const char* words[] = {"apple", "Apple", "pear", "PEAR", "peach", "plum", "a", "b", ""};
  for (int i = 0; i < 1400; ++i) {
    std::string key = words[random() % 9];
    if (random() % 3 == 0) key += test_support::Numbered(" ", static_cast<int>(random() % 40));
    Add(key, static_cast<int>(random() % 3 == 0 ? 0 : 1 + random() % 28),
        static_cast<int>(random() % 13),
        static_cast<int>(random() % 4 == 0 ? 0 : 1990 + random() % 5));
  }
  // Read once after the last add: sorting rearranges the list and not the records, so the same
  // entries serve for the nine runs below.
  const std::vector<store::IndexEntry> all = AllEntries();
  for (int length : {2, 300, 1250}) {
    for (char kind : {'K', 'D', 'A'}) {
      std::vector<int16_t> slots;
      // Slots are drawn with repetition from the 1400 records, so a long list can name one slot
      // several times.
      for (int i = 0; i < length; ++i) slots.push_back(static_cast<int16_t>(random() % 1400));
      SetEntries(slots);
      Progress progress;
      ASSERT_EQ(retrieval::SortList(s().db, *s().list, kind, progress),
                retrieval::ListSortEnd::kSorted);
      EXPECT_EQ(Entries(), BisectionOrder(all, slots, kind)) << length << " " << kind;
      EXPECT_EQ(progress.passes, (std::vector<int>{1, 2}));
    }
  }
}

TEST_F(ListSortTest, StoppedOrFailedSortLeavesTheListAsItWas) {
  // The numbers run down from 1199, so the list starts out of order and a partly placed result
  // would show in Entries().
  for (int i = 0; i < 1200; ++i) Add(test_support::Numbered("key ", 1199 - i));
  const std::vector<int16_t> before = Entries();
  // A stop in the scan of pass 1, in its counting, and in the placing of pass 2.
  for (int stop_at : {1, 3, 14, 20}) {
    // An expected kInterrupted also proves that the sort got as far as that check, so at least 20
    // checks must occur for this list.
    Progress progress;
    progress.stop_at = stop_at;
    EXPECT_EQ(retrieval::SortList(s().db, *s().list, 'K', progress),
              retrieval::ListSortEnd::kInterrupted)
        << stop_at;
    EXPECT_EQ(Entries(), before) << stop_at;
  }
  // An entry naming a slot the files do not hold.
  std::vector<int16_t> stale = before;
  // 1200 records were added, so slot 5000 cannot be read. The sort must fail without writing back
  // what it had already ordered.
  stale.push_back(5000);
  SetEntries(stale);
  Progress progress;
  EXPECT_EQ(retrieval::SortList(s().db, *s().list, 'K', progress), retrieval::ListSortEnd::kFailed);
  EXPECT_EQ(Entries(), stale);
}

TEST_F(ListSortTest, ProgressCountsEveryHundredthInBothPasses) {
  for (int i = 0; i < 250; ++i) Add(test_support::Numbered("key ", 249 - i));
  Progress progress;
  ASSERT_EQ(retrieval::SortList(s().db, *s().list, 'K', progress), retrieval::ListSortEnd::kSorted);
  // Both passes report 100 and 200 of the 250 items; the odd 50 at the end bring no further count.
  EXPECT_EQ(progress.counts, (std::vector<int>{100, 200, 100, 200}));
}

// The dialog with queued keys and clicks.
class SortDialogTest : public ListSortTest {
 protected:
  // The base set-up comes first, because Add needs the open session. The three records differ in
  // order by key, by date and by addition, so the result tells which key was used.
  void SetUp() override {
    ListSortTest::SetUp();
    zebra_ = Add("zebra", 1, 1, 1990);
    apple_ = Add("apple", 1, 1, 1991);
    mango_ = Add("mango", 1, 1, 1980);
    s().list->current = 2;
  }
  void Keys(const std::vector<std::string>& tokens) { test_support::QueueKeys(device_, tokens); }
  test_support::RecordingShell& shell() { return *ts_.shell; }
  int zebra_ = 0, apple_ = 0, mango_ = 0;
};

TEST_F(SortDialogTest, KeysChooseTheSortKey) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<int> sorted;
  };
  // The numbers are slots: zebra 0, apple 1, mango 2. By date that gives 1980, 1990, 1991, so 2,
  // 0, 1.
  const std::vector<int> by_key{1, 2, 0}, by_date{2, 0, 1}, by_addition{0, 1, 2};
  const Case cases[] = {
      {{"S"}, by_key},
      {{"Tab", "S"}, by_date},
      {{"Down", "Down", "S"}, by_addition},
      {{"Down", "Down", "Down", "S"}, by_key},  // 3 wraps to 1
      {{"Up", "S"}, by_addition},               // 1 wraps to 3
      {{"Shift-Tab", "Shift-Tab", "S"}, by_date},
      {{"Right", "Left", "S"}, by_key},  // back to "LIST only"
  };
  for (const Case& c : cases) {
    // The previous case left its own order behind, so the list is put back to the order of
    // addition.
    SetEntries(
        {static_cast<int16_t>(zebra_), static_cast<int16_t>(apple_), static_cast<int16_t>(mango_)});
    Keys(c.keys);
    // A sort by addition leaves this list as it was, so for those cases the returned flag is what
    // shows that a sort took place.
    EXPECT_TRUE(retrieval::RunSort(s()).sorted) << c.keys.front();
    EXPECT_EQ(Entries(), Slots(c.sorted)) << c.keys.front() << " " << c.keys.size();
    EXPECT_EQ(s().list->current, 2);
  }
}

TEST_F(SortDialogTest, ClicksChooseScopeAndKey) {
  SetEntries(
      {static_cast<int16_t>(zebra_), static_cast<int16_t>(apple_), static_cast<int16_t>(mango_)});
  // The button's place comes from the layout, and 5 pixels in from its corner is inside it; the
  // rows are clicked at fixed pixel positions and have to move with the dialog.
  const auto& b = s().tk().layout.dialogs.sort;
  // The third key row, then "Sort".
  Keys({test_support::ClickToken(60, 138), test_support::ClickToken(b.sort.x1 + 5, b.sort.y1 + 5)});
  EXPECT_TRUE(retrieval::RunSort(s()).sorted);
  EXPECT_EQ(Entries(), Slots({0, 1, 2}));
  // The second key row, the right half of the scope row and back to the left half.
  Keys({test_support::ClickToken(60, 127), test_support::ClickToken(300, 104),
        test_support::ClickToken(60, 104), "S"});
  EXPECT_TRUE(retrieval::RunSort(s()).sorted);
  EXPECT_EQ(Entries(), Slots({2, 0, 1}));
  // The file scope was chosen for a moment and then left again, so nothing may have been handed to
  // another program.
  EXPECT_TRUE(shell().hand_offs.empty());
}

TEST_F(SortDialogTest, CancelAndAStoppedSortChangeNothing) {
  SetEntries(
      {static_cast<int16_t>(zebra_), static_cast<int16_t>(apple_), static_cast<int16_t>(mango_)});
  const std::vector<int16_t> before = Entries();
  // Tab has already moved the choice to another key, so leaving must also drop a choice that was
  // made.
  for (const char* cancel : {"C", "Esc", "Quit"}) {
    Keys({"Tab", cancel});
    EXPECT_FALSE(retrieval::RunSort(s()).sorted) << cancel;
    EXPECT_EQ(Entries(), before);
  }
}

TEST_F(SortDialogTest, AFailedSortSaysSoAndLeavesTheList) {
  // Slot 900 has no record behind it, as only three were added, and makes the sort fail.
  SetEntries({static_cast<int16_t>(zebra_), 900, static_cast<int16_t>(apple_)});
  const std::vector<int16_t> before = Entries();
  Keys({"S", "Enter"});
  EXPECT_FALSE(retrieval::RunSort(s()).sorted);
  EXPECT_EQ(device_.beeps, 1);  // "Sort failed ---- I/O problem!", answered by Enter
  EXPECT_EQ(Entries(), before);
  // Shows that Enter was taken by the message and not left over for whatever reads keys next.
  EXPECT_FALSE(device_.KeyWaiting());
}

// Delivers a key from within the sort's first check. Queued ahead with the others, it would be
// there before the sort had begun.
class KeyAtCheckDevice : public test_support::BeepCountingDevice {
 public:
  void LongOperationCheck() override {
    if (++checks == 1) PushKey(input::KeyFromChar(' '));
    BeepCountingDevice::LongOperationCheck();
  }
  int checks = 0;
};

TEST(SortDialogStopTest, AKeyInPassOneEndsTheSortWithoutAMessage) {
  test_support::TempSession ts("quilldex_sort_stop");
  ASSERT_TRUE(ts.opened);
  KeyAtCheckDevice device;
  session::Session& s = *ts.session;
  test_support::MakeTestToolkit(s, device);
  for (int i = 0; i < 150; ++i) {
    store::Record r = store::BlankRecord();
    r.index.key.Set(test_support::Numbered("key ", 149 - i));
    ASSERT_TRUE(store::AddRecord(s.db, r, *s.list).has_value());
  }
  const std::vector<int16_t> before(s.list->entries.begin(), s.list->entries.begin() + 150);
  test_support::QueueKeys(device, {"S"});
  EXPECT_FALSE(retrieval::RunSort(s).sorted);
  EXPECT_EQ(std::vector<int16_t>(s.list->entries.begin(), s.list->entries.begin() + 150), before);
  // A stop at the user's wish is silent, whereas a failed sort beeps with its message.
  EXPECT_EQ(device.beeps, 0);
  EXPECT_FALSE(device.KeyWaiting());  // the stopping key is spent
}

TEST_F(SortDialogTest, FileSortWithoutTheSorterSaysSoAndChangesNothing) {
  // The test means something only where no sorter is found, so this is settled before the dialog
  // runs.
  ASSERT_FALSE(s().environment.Sorter.Found());
  const std::vector<int16_t> before = Entries();
  Keys({"Right", "Tab", "S", "Enter"});
  EXPECT_FALSE(retrieval::RunSort(s()).sorted);
  EXPECT_EQ(device_.beeps, 1);
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(s().list->current, 2);
  EXPECT_FALSE(s().carried.resorted_files);
  EXPECT_TRUE(shell().hand_offs.empty());
  EXPECT_FALSE(device_.KeyWaiting());  // Enter answered the message
}

TEST_F(SortDialogTest, FileSortHandsTheDatabaseToTheSorter) {
  // Naming a directory is what lets the dialog hand over here; it ends in a backslash, and the
  // program name is joined straight to it.
  s().environment.Sorter.Directory = "C:\\QUILLDEX\\";
  struct Case {
    std::vector<std::string> keys;
    const char* parameters;
  };
  const Case cases[] = {{{"Right", "S"}, "D:\\TEST K"},
                        {{"Right", "Tab", "S"}, "D:\\TEST D"},
                        {{"Right", "Up", "S"}, "D:\\TEST A"}};
  for (const Case& c : cases) {
    // The hand-off of the case before emptied the list, so an item is added to make the clearing
    // visible again; the flag and the recorded hand-offs are reset for the same reason.
    s().list->Append(static_cast<int16_t>(zebra_));
    s().carried.resorted_files = false;
    shell().hand_offs.clear();
    Keys(c.keys);
    retrieval::RunSort(s());
    // ASSERT, because the lines below read element 0.
    ASSERT_EQ(shell().hand_offs.size(), 1u) << c.parameters;
    EXPECT_EQ(shell().hand_offs[0].kind, 2);
    EXPECT_EQ(shell().hand_offs[0].program, "C:\\QUILLDEX\\QDSort.Exe");
    EXPECT_EQ(shell().hand_offs[0].parameters, c.parameters);
    EXPECT_EQ(s().list->count, 0);
    EXPECT_EQ(s().list->current, 0);
    EXPECT_TRUE(s().carried.resorted_files);
  }
}

}  // namespace
