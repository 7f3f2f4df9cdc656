// Thousands of random adds, changes, deletes and joins against a simple model; after every
// step the files must hold exactly what the model says and satisfy every consistency rule.
#include <algorithm>
#include <map>
#include <random>

#include "store/day_of_year.h"
#include "store_fixture.h"

namespace storetest {
namespace {

// Drives the store and an in-memory model through the same random steps. Each step picks an
// operation by a weighted roll; its Do method changes the model, calls the store and asserts the
// outcome, and CheckAgainstModel then loads the files and compares them slot by slot, chain by
// chain and along the free list. Every 500 steps the Database is also closed, checked and
// reopened. The model's vectors are indexed by slot number, so model and store must agree on which
// slot each add takes.
struct ModelRecord {
  bool live = false;
  std::string key;
  int day = 0, month = 0, year = 0;
  int32_t add_order = 0;
  std::vector<int> joins;
};

struct Model {
  std::vector<ModelRecord> slots;
  // Indexed by ChainOfDate, each in link order from the head; a record that enters a chain goes to
  // its end.
  std::array<std::vector<int>, store::kChainCount> chains;
  std::vector<int> free_stack;  // back() is FreeHead
  int32_t add_counter = 0;

  std::vector<int> Live() const {
    std::vector<int> live;
    for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
      if (slots[s].live) live.push_back(s);
    }
    return live;
  }
};

struct Date {
  int day, month;
};
// Few chains, so that chains get long; 31 February and 2 March share chain 62.
constexpr Date kDates[] = {{0, 0}, {1, 1}, {2, 1}, {29, 2}, {31, 2}, {2, 3}, {31, 12}};

class RandomOperations : public StoreTest {
 public:
  void CheckAgainstModel(int step) {
    store::LoadedDatabase loaded = store::LoadDatabase(*machine_, "D:\\TEST");
    ASSERT_TRUE(loaded.readable) << loaded.error;
    store::DatabaseImage& image = loaded.image;
    // Chain heads, free head and counter are judged as the open Database holds them in memory, not
    // as loaded from disk.
    image.lookup = db_.lookup;
    image.lookup_bytes = store::kLookupBytes;
    const store::CheckReport report = store::CheckImage(image, {.expect_closed = false});
    for (const auto& problem : report.problems) {
      ADD_FAILURE() << "step " << step << ", rule " << problem.rule << ": " << problem.text;
    }
    ASSERT_TRUE(report.sound());

    ASSERT_EQ(image.index.size(), model_.slots.size()) << "step " << step;
    ASSERT_EQ(db_.slot_count, static_cast<int>(model_.slots.size()));
    for (std::size_t s = 0; s < model_.slots.size(); ++s) {
      const ModelRecord& m = model_.slots[s];
      const store::IndexEntry& entry = image.index[s];
      ASSERT_EQ(entry.status, m.live ? 'E' : 'D') << "step " << step << " slot " << s;
      ASSERT_EQ(entry.add_order, m.add_order) << "step " << step << " slot " << s;
      // A deleted slot keeps its add_order, compared above, but the model's key, date and joins
      // for it are stale until an add reuses the slot.
      if (!m.live) continue;
      ASSERT_EQ(entry.key.Get(), m.key);
      ASSERT_EQ(entry.day, m.day);
      ASSERT_EQ(entry.month, m.month);
      ASSERT_EQ(entry.year, m.year);
      std::vector<int> joins;
      for (int16_t j : image.data[s].joins) {
        if (j != store::kNone) joins.push_back(j);
      }
      ASSERT_EQ(joins, m.joins) << "step " << step << " slot " << s;
    }
    for (int d = 0; d < store::kChainCount; ++d) {
      std::vector<int> chain;
      for (int s = db_.lookup.chain_head[d]; s != store::kNone; s = image.data[s].next) {
        chain.push_back(s);
      }
      ASSERT_EQ(chain, model_.chains[d]) << "step " << step << " chain " << d;
    }
    std::vector<int> free_list;
    for (int s = db_.lookup.free_head; s != store::kNone; s = image.data[s].next) {
      free_list.push_back(s);
    }
    // The latest deletion heads the free list: deleting 4 and then 9 leaves the stack {4, 9} and
    // the list 9, 4.
    ASSERT_EQ(free_list, std::vector<int>(model_.free_stack.rbegin(), model_.free_stack.rend()));
    ASSERT_EQ(db_.lookup.add_counter, model_.add_counter);
  }

  void DoAdd() {
    const Date date = kDates[Pick(std::size(kDates))];
    const std::string key = test_support::Numbered("K", random_());
    const int year = static_cast<int>(Pick(3)) * 1000;
    int expected = static_cast<int>(model_.slots.size());
    // The slot freed last is reused first; the files grow by a slot only when none is free.
    if (!model_.free_stack.empty()) {
      expected = model_.free_stack.back();
      model_.free_stack.pop_back();
    } else {
      model_.slots.emplace_back();
    }
    ASSERT_EQ(Add(key, date.day, date.month, year), expected);
    // Taken only after emplace_back, which may move the slots and leave an earlier reference
    // dangling.
    ModelRecord& m = model_.slots[expected];
    m = ModelRecord{true, key, date.day, date.month, year, ++model_.add_counter, {}};
    model_.chains[store::ChainOfDate(date.month, date.day)].push_back(expected);
  }

  void DoModify(int slot) {
    ModelRecord& m = model_.slots[slot];
    // Reads the whole record first, so that the fields not changed here, such as its joins, are
    // written back as they were.
    ASSERT_TRUE(store::ReadRecord(db_, slot, db_.current));
    m.key = test_support::Numbered("M", random_());
    db_.current.index.key.Set(m.key);
    if (Pick(2) == 0) {
      m.year = static_cast<int>(Pick(3000));
    } else {
      const Date date = kDates[Pick(std::size(kDates))];
      // A changed day or month moves the record to the end even when the chain stays the same: in
      // chain 62 holding 3, 8, 5, moving slot 8 from 31 February to 2 March gives 3, 5, 8. The
      // same date, or a new year alone, keeps its place.
      if (date.day != m.day || date.month != m.month) {
        auto& old_chain = model_.chains[store::ChainOfDate(m.month, m.day)];
        old_chain.erase(std::find(old_chain.begin(), old_chain.end(), slot));
        model_.chains[store::ChainOfDate(date.month, date.day)].push_back(slot);
      }
      m.day = date.day;
      m.month = date.month;
    }
    db_.current.index.day = static_cast<uint8_t>(m.day);
    db_.current.index.month = static_cast<uint8_t>(m.month);
    db_.current.index.year = static_cast<int16_t>(m.year);
    ASSERT_TRUE(store::ModifyRecord(db_, slot, db_.current));
  }

  void DoDelete(int slot) {
    ModelRecord& m = model_.slots[slot];
    // Every partner must lose its join to this slot. The find cannot miss, because DoJoin records
    // each join on both sides.
    for (int j : m.joins) {
      auto& back = model_.slots[j].joins;
      back.erase(std::find(back.begin(), back.end(), slot));
    }
    auto& chain = model_.chains[store::ChainOfDate(m.month, m.day)];
    chain.erase(std::find(chain.begin(), chain.end(), slot));
    model_.free_stack.push_back(slot);
    m.live = false;
    list_->Clear();
    list_->Append(static_cast<int16_t>(slot));
    // ItemList positions count from 1.
    list_->current = 1;
    ASSERT_TRUE(store::DeleteRecord(db_, *list_));
    ASSERT_EQ(list_->count, 0);
  }

  // Joins both ways, written directly as the record panel does.
  void DoJoin(int a, int b) {
    ModelRecord& ma = model_.slots[a];
    ModelRecord& mb = model_.slots[b];
    // Looking through one side is enough for duplicates, since joins are mutual. A refused pair
    // just makes the step a no-op.
    if (a == b || ma.joins.size() == 8 || mb.joins.size() == 8 ||
        std::find(ma.joins.begin(), ma.joins.end(), b) != ma.joins.end()) {
      return;
    }
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      store::DataRecord record;
      ASSERT_TRUE(store::ReadDataRecord(db_, from, record));
      // The next join goes right after the existing ones, which relies on a delete closing the
      // gap: if 4, 9, 12 lost 9 but kept its hole, position 2 would overwrite 12.
      record.joins[model_.slots[from].joins.size()] = static_cast<int16_t>(to);
      ASSERT_TRUE(store::WriteDataRecord(db_, from, record));
      model_.slots[from].joins.push_back(to);
    }
  }

  // The save command, spelt out so that the closed files can be checked in between.
  void DoSave() {
    ASSERT_TRUE(store::CloseDatabase(db_));
    if (model_.Live().empty()) {
      ASSERT_FALSE(HostExists("TEST.QDD"));
      // Closing with no live record removes the data file, so free slots and the add counter start
      // afresh: the next add is expected in slot 0 with add_order 1.
      model_ = Model{};
    } else {
      const store::DatabaseCheck closed = store::CheckDatabase(*machine_, "D:\\TEST");
      ASSERT_TRUE(closed.readable && closed.report.sound());
    }
    ASSERT_TRUE(store::ReopenDatabase(db_));
    ASSERT_FALSE(db_.in_use_found);
  }

  std::size_t Pick(std::size_t n) {
    // n must not be 0, as n - 1 would wrap to the largest size_t; the caller draws from the live
    // slots only when there are some.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  // A fixed seed, so a failing step number comes up again on a rerun with the same standard
  // library.
  std::mt19937 random_{20240611};
  Model model_;
};

TEST_F(RandomOperations, FilesFollowTheModelAndStayConsistent) {
  Open();
  constexpr int kSteps = 3000;
  for (int step = 1; step <= kSteps; ++step) {
    const std::vector<int> live = model_.Live();
    const std::size_t roll = Pick(100);
    // Grow to a few hundred records, then hover there.
    const std::size_t add_share = live.size() < 40 ? 60 : live.size() > 300 ? 20 : 38;
    // With a share of 38, rolls 0 to 37 add, 38 to 62 modify, 63 to 82 delete and 83 to 99 join.
    // Below 40 live records the share of 60 leaves 15 rolls for deletes and none for joins; above
    // 300, adds and deletes get 20 each and balance out.
    if (live.empty() || roll < add_share) {
      DoAdd();
    } else if (roll < add_share + 25) {
      DoModify(live[Pick(live.size())]);
    } else if (roll < add_share + 45) {
      DoDelete(live[Pick(live.size())]);
    } else {
      DoJoin(live[Pick(live.size())], live[Pick(live.size())]);
    }
    if (step % 500 == 0) DoSave();
    // A failed ASSERT leaves only the helper it is in, so the loop must stop here itself;
    // otherwise later steps would run on a model that no longer matches the store.
    if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "at step " << step;
    CheckAgainstModel(step);
    if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "at step " << step;
  }
  EXPECT_TRUE(reporter_.operations.empty());
  EXPECT_EQ(reporter_.corruptions, 0);
}

}  // namespace
}  // namespace storetest
