// Keyword search: the records in which any word begins with any of up to eight keywords (or,
// unmatched, the records in which no word does), looked for in the Key, the Topic, both, or the
// entire record, over every slot or over the records now on the ItemList.
//
// A text is cut into words at spaces (and, with the Exclude setting on, at the punctuation in
// kExcludedCharacters); each word counts by its first 16 characters and matches a keyword that
// it begins with. A record stops being examined at its first match.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/item_list.h"
#include "store/data_record.h"
#include "store/database.h"
#include "store/index_entry.h"

namespace retrieval {

inline constexpr int kMaxKeywords = 8;
inline constexpr std::size_t kKeywordLength = 16;
// The characters that count as blanks while the Exclude setting is on.
inline constexpr std::string_view kExcludedCharacters = "\"'()*,./;<=>[]{}";

enum class SearchScope : uint8_t { kEntireDatabase = 1, kCurrentList = 2 };
enum class SearchFields : uint8_t { kKey = 3, kTopic = 4, kBoth = 5, kEntireRecord = 6 };

struct SearchQuery {
  SearchScope scope = SearchScope::kEntireDatabase;
  SearchFields fields = SearchFields::kKey;
  bool unmatched = false;
  std::vector<std::string> keywords;  // 1..8, upper case, 1..16 characters each
};

// A keyword field as it is searched (and shown afterwards): upper case, trimmed, cut before its
// first inner space, at most 16 characters. Empty when the field holds nothing but spaces.
std::string KeywordFromField(std::string_view field);

// How a text is cut into words, for Search and for the pick lists alike: a to z upper-cased,
// the excluded characters (while Exclude is on) turned into blanks, words taken between blanks
// from the text's first 62 characters, each word counting by its first 16.
class WordCutter {
 public:
  static constexpr std::size_t kExaminedLength = 62;
  explicit WordCutter(bool exclude);
  uint8_t Fold(uint8_t c) const { return fold_[c]; }
  // Calls each(word) for every word of text, in order (upper case, 1..16 characters; the view
  // lives until the next call).
  template <typename Each>
  void ForEachWord(std::string_view text, Each&& each) const {
    const std::size_t n = std::min(text.size(), kExaminedLength);
    char word[kKeywordLength];
    std::size_t i = 0;
    while (i < n) {
      while (i < n && fold_[static_cast<uint8_t>(text[i])] == ' ') ++i;
      std::size_t length = 0;
      for (; i < n; ++i) {
        const uint8_t c = fold_[static_cast<uint8_t>(text[i])];
        if (c == ' ') break;
        if (length < kKeywordLength) word[length++] = static_cast<char>(c);
      }
      if (length > 0) each(std::string_view(word, length));
    }
  }

 private:
  std::array<uint8_t, 256> fold_{};  // upper case, and blanks for the excluded characters
};

// Compares words with the keywords, without building a string per word.
class WordMatcher {
 public:
  WordMatcher(std::span<const std::string> keywords, bool exclude);
  // True when a word of text (only its first 62 characters count) begins with a keyword.
  bool Matches(std::string_view text) const;

 private:
  // What a character is to the word cutting: a blank, a character some keyword begins with
  // (upper-cased), or neither. Only words beginning with the second kind are compared.
  static constexpr uint8_t kBlankBit = 1, kStartBit = 2;
  WordCutter cutter_;
  std::array<uint8_t, 256> class_{};
  std::vector<std::string> keywords_;  // in the order of their first characters
  // keywords_[first_begin_[c] .. first_end_[c]) are those beginning with the character c.
  std::array<uint32_t, 256> first_begin_{}, first_end_{};
};

// Whether the record matches by the fields chosen, examining its texts in their order (Key,
// Topic, Supp1 to Supp3, NoteLine1 to NoteLine4, Program, Parameters) up to the first match.
bool RecordMatches(const WordMatcher& matcher, SearchFields fields, const store::IndexEntry& index,
                   const store::DataRecord& data);

// Runs the search: the ItemList becomes the records found (slot order for the entire
// Database; list order, the AND with the previous result, for the current list), current 1.
// When nothing is found (or there are no keywords) the previous list and position come back.
// Deleted records are never listed. File failures go to the Database's reporter and stop the
// search. True when at least one record was put on the list.
bool KeywordSearch(store::Database& db, session::ItemList& list, const SearchQuery& query,
                   bool exclude);

}  // namespace retrieval
