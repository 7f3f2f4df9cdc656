// The search history across a hand-off: through the state file byte for byte, and what a
// damaged state file gives back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "retrieval/search_panel.h"
#include "shell/hand_off.h"
#include "shell/state_file.h"
#include "tests/support/numbered.h"
#include "tests/support/session_fixture.h"

namespace {

using retrieval::SearchFields;
using retrieval::SearchQuery;
using retrieval::SearchScope;

SearchQuery Query(SearchScope scope, SearchFields fields, bool unmatched,
                  std::vector<std::string> words) {
  return {scope, fields, unmatched, std::move(words)};
}

// Through the state file's bytes into a fresh session.
void HandOver(
    const session::Session& from, session::Session& to,
    const std::function<void(std::array<uint8_t, shell::kStateFileBytes>&)>& damage = {}) {
  // The session passes through the encoded bytes rather than being copied directly, so the damage
  // callback can alter them just before they are decoded, as a spoilt file would.
  std::array<uint8_t, shell::kStateFileBytes> bytes{};
  shell::EncodeStateRecord(shell::CaptureState(from), bytes);
  if (damage) damage(bytes);
  shell::RestoreState(to, shell::DecodeStateRecord(bytes));
}

class SearchCarriedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(before_.opened);
    session::CarriedState& c = before_.session->carried;
    // Eighteen searches go into a history of sixteen, so the first two are pushed out and search k
    // holds W(k+2): W2 at 0, W17 at 15. The remainders vary scope, fields, the unmatched mark and
    // the number of words, and every third search adds a word of sixteen characters.
    for (int i = 0; i < 18; ++i) {
      std::vector<std::string> words = {test_support::Numbered("W", i)};
      if (i % 3 == 0) words.push_back("ABCDEFGHIJKLMNOP");
      retrieval::RememberSearch(
          c, Query(i % 2 ? SearchScope::kCurrentList : SearchScope::kEntireDatabase,
                   static_cast<SearchFields>(3 + i % 4), i % 5 == 0, words));
    }
    ASSERT_EQ(c.stored_search_count, 16);
  }
  test_support::TempSession before_{"quilldex_carried_a"};
  test_support::TempSession after_{"quilldex_carried_b"};
};

TEST_F(SearchCarriedTest, TheHistoryGoesAcrossByteForByte) {
  HandOver(*before_.session, *after_.session);
  EXPECT_EQ(after_.session->carried.stored_search_count, 16);
  EXPECT_EQ(after_.session->carried.searches, before_.session->carried.searches);
  EXPECT_EQ(retrieval::StoredQuery(after_.session->carried.searches[15]).keywords,
            (std::vector<std::string>{"W17"}));
}

TEST_F(SearchCarriedTest, DamagedSearchesAreDroppedAndTheSoundOnesKeptInOrder) {
  // Gives the place of a byte within one stored search, counted from the start of the whole state
  // record.
  const auto at = [](int search, int byte) {
    return shell::StateRecord::kSearchesOffset + search * shell::kStoredSearchBytes + byte;
  };
  HandOver(*before_.session, *after_.session, [&](auto& bytes) {
    bytes[at(0, 0)] = 7;        // scope
    bytes[at(3, 1)] = 2;        // fields
    bytes[at(5, 2)] = 0xff;     // unmatched
    // Three option bytes come first, then words of 17 bytes each, a length and sixteen characters.
    // Byte 3 + 17 is therefore the length of the second word, and 40 is more than it can hold.
    bytes[at(9, 3 + 17)] = 40;  // the length of keyword 1
  });
  const session::CarriedState& c = after_.session->carried;
  ASSERT_EQ(c.stored_search_count, 12);
  std::vector<int> kept;
  for (int i = 0; i < 16; ++i) {
    if (i != 0 && i != 3 && i != 5 && i != 9) kept.push_back(i);
  }
  // The sound searches close up over the gaps: places 0, 1 and 2 now hold the old 1, 2 and 4.
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(c.searches[k], before_.session->carried.searches[kept[k]]) << k;
  }

  // A count beyond sixteen counts sixteen.
  HandOver(*before_.session, *after_.session,
           [](auto& bytes) { bytes[shell::StateRecord::kSearchCountOffset] = 200; });
  EXPECT_EQ(after_.session->carried.stored_search_count, 16);
}

}  // namespace
