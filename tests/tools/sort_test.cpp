// The sorter of the Database files, run as the launcher runs it.
#include <algorithm>
#include <tuple>

#include "store/values.h"
#include "tests/support/temp_files.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

std::string Upper(const store::Text<48>& key) {
  std::string text = key.Get();
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool Before(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// The expected order, worked out from the fields rather than from sort texts: key, then
// (year, month, day, key) as numbers, or AddOrder; equal ones in slot order.
std::vector<int> ExpectedOrder(const Image& image, char key) {
  std::vector<int> live;
  for (int s = 0; s < static_cast<int>(image.index.size()); ++s) {
    if (image.index[s].status == store::kStatusLive) live.push_back(s);
  }
  std::stable_sort(live.begin(), live.end(), [&](int a, int b) {
    const store::IndexEntry& x = image.index[a];
    const store::IndexEntry& y = image.index[b];
    switch (key) {
      case 'K':
        return Before(Upper(x.key), Upper(y.key));
      case 'D':
        if (std::tie(x.year, x.month, x.day) != std::tie(y.year, y.month, y.day)) {
          return std::tie(x.year, x.month, x.day) < std::tie(y.year, y.month, y.day);
        }
        return Before(Upper(x.key), Upper(y.key));
      default:
        return x.add_order < y.add_order;
    }
  });
  return live;
}

class SortTest : public ToolsTest {};

// For random Databases and each order: the checker accepts the result, which holds the same
// records in the asked order, with every chain and Join naming the same records as before.
TEST_F(SortTest, RandomDatabasesComeOutInOrderWithEveryReferenceKept) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    for (char key : {'K', 'D', 'A'}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " key " << key);
      const Image image = RandomImage(seed, {.slots = 150 + static_cast<int>(seed) * 40});
      WriteImage(D(), "TEST", image);
      ASSERT_TRUE(CheckProblems("TEST").empty());
      const auto run = Run("qdsort", {"D:\\TEST", std::string(1, key)});
      ASSERT_EQ(run.exit_code, 0) << run.out;
      EXPECT_TRUE(CheckProblems("TEST").empty()) << testing::PrintToString(CheckProblems("TEST"));
      ExpectRenumbered(image, ReadFiles(D(), "TEST"), ExpectedOrder(image, key));
      EXPECT_EQ(Listing(), (std::vector<std::string>{"TEST.QDD", "TEST.QDI", "TEST.QDL"}));
    }
  }
}

// The list sort's examples hold for the files too.
TEST_F(SortTest, EqualTextsKeepTheirOrderAndDatesGoInCalendarOrder) {
  Image image = SimpleImage({true, true, true, true, true});
  const struct {
    const char* key;
    int day, month, year;
  } kRecords[] = {
      {"b", 5, 3, 1995}, {"A", 12, 3, 1995}, {"a", 0, 0, 1995}, {"c", 0, 0, 0}, {"B", 5, 3, 1994}};
  for (int s = 0; s < 5; ++s) {
    image.index[s].key.Set(kRecords[s].key);
    image.index[s].day = static_cast<uint8_t>(kRecords[s].day);
    image.index[s].month = static_cast<uint8_t>(kRecords[s].month);
    image.index[s].year = static_cast<int16_t>(kRecords[s].year);
  }
  // Dates changed: relink the chains as the store would have them.
  Image linked = SimpleImage({true, true, true, true, true});
  linked.index = image.index;
  linked.lookup.chain_head.fill(store::kNone);
  linked.lookup.chain_tail.fill(store::kNone);
  for (int s = 0; s < 5; ++s) {
    const int d = image.index[s].month == 0 ? 0 : 60 + image.index[s].day;
    const int16_t tail = linked.lookup.chain_tail[d];
    linked.data[s].prev = tail;
    linked.data[s].next = store::kNone;
    if (tail == store::kNone) {
      linked.lookup.chain_head[d] = static_cast<int16_t>(s);
    } else {
      linked.data[tail].next = static_cast<int16_t>(s);
    }
    linked.lookup.chain_tail[d] = static_cast<int16_t>(s);
  }
  WriteImage(D(), "TEST", linked);
  ASSERT_TRUE(CheckProblems("TEST").empty()) << testing::PrintToString(CheckProblems("TEST"));
  const struct {
    const char* letter;
    std::vector<int> order;
  } kCases[] = {
      {"K", {1, 2, 0, 4, 3}},  // A a b B c: A before a, b before B (their slot order)
      {"d", {3, 4, 2, 0, 1}},  // no year; 1994; 1995 undated, 5 March, 12 March
      {"A", {0, 1, 2, 3, 4}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.letter);
    WriteImage(D(), "TEST", linked);
    ASSERT_EQ(Run("qdsort", {"D:\\TEST", c.letter}).exit_code, 0);
    ExpectRenumbered(linked, ReadFiles(D(), "TEST"), c.order);
  }
}

// Refusals: the files stay as they were, nothing is left beside them, the exit is not 0.
TEST_F(SortTest, RefusesADatabaseInUseDamagedOrMissingWithoutWritingAnything) {
  const Image sound = RandomImage(7, {.slots = 60});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(Files&)> damage;
    const char* says;
  };
  const auto set16 = [](std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  const std::vector<Case> cases = {
      {"in use", {"D:\\TEST", "K"}, [&](Files& f) { set16(f.lookup, 1470, 32766); }, "in use"},
      {"sizes", {"D:\\TEST", "K"}, [](Files& f) { f.data += std::string(454, 'x'); }, "damaged"},
      {"short lookup", {"D:\\TEST", "D"}, [](Files& f) { f.lookup.resize(2047); }, "damaged"},
      {"link outside", {"D:\\TEST", "A"}, [&](Files& f) { set16(f.lookup, 0, 5000); }, "damaged"},
      {"join outside",
       {"D:\\TEST", "A"},
       [&](Files& f) {
         const Image image = Decode(f);
         for (std::size_t s = 0; s < image.index.size(); ++s) {
           if (image.index[s].status == store::kStatusLive) {
             set16(f.data, s * 454 + 4, 9999);
             return;
           }
         }
       },
       "damaged"},
      {"bad letter", {"D:\\TEST", "X"}, [](Files&) {}, "Usage"},
      {"no letter", {"D:\\TEST"}, [](Files&) {}, "Usage"},
      {"missing", {"D:\\NONE", "K"}, [](Files&) {}, "not found"},
      {"bad name", {"D:\\A B", "K"}, [](Files&) {}, "not a database name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = Encode(sound);
    c.damage(files);
    test_support::WriteFile(D() / "TEST.QDL", files.lookup);
    test_support::WriteFile(D() / "TEST.QDI", files.index);
    test_support::WriteFile(D() / "TEST.QDD", files.data);
    const auto run = Run("qdsort", c.args);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_EQ(ReadFiles(D(), "TEST"), files);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"TEST.QDD", "TEST.QDI", "TEST.QDL"}));
  }
}

}  // namespace
}  // namespace tools_test
