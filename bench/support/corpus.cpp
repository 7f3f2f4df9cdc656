/*
 * Makes repeatable random text in which a few words are common and most are rare. The vocabulary
 * is built once from its own fixed seed, and its order is the rank order. Each word drawn advances
 * the Corpus's single generator, so adding, removing or reordering a draw changes the texts that
 * follow.
 */
#include "bench/support/corpus.h"

#include <algorithm>

namespace bench_support {

std::vector<std::string> MakeVocabulary() {
  static const char* const kSyllables[] = {"ka",   "lo",  "mi",  "ne",  "ru",  "sa",  "te",  "vo",
                                           "bri",  "dan", "fel", "gor", "hin", "jus", "pel", "qua",
                                           "ster", "tom", "ul",  "wen", "xi",  "yor", "zed"};
  constexpr int kCount = sizeof(kSyllables) / sizeof(kSyllables[0]);
  std::vector<std::string> words;
  std::mt19937 rng(7);
  std::vector<std::string> seen;
  while (static_cast<int>(words.size()) < kVocabulary) {
    std::string w;
    for (int n = 2 + static_cast<int>(rng() % 3); n > 0; --n) w += kSyllables[rng() % kCount];
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::shuffle(words.begin(), words.end(), rng);
  return words;
}

Corpus::Corpus() {
  double sum = 0;
  // Running totals of the weights: 1, 1.5, 1.833 and so on. The size comes from words, not
  // kVocabulary, because dropping duplicates can shorten the list.
  for (std::size_t r = 0; r < words.size(); ++r) cumulative.push_back(sum += 1.0 / (r + 1));
}

const std::string& Corpus::Word() {
  // The first total not below x picks the word: x = 1.2 passes 1 and stops at 1.5, giving the
  // second word.
  const double x = std::uniform_real_distribution<double>(0, cumulative.back())(rng);
  return words[std::lower_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin()];
}

std::string Corpus::Text(int n, const char* separator) {
  std::string t;
  for (int i = 0; i < n; ++i) {
    if (i > 0) t += separator;
    t += Word();
  }
  return t;
}

void Corpus::Compose(store::Record& r) {
  r.index.key.Set(Text(2 + static_cast<int>(rng() % 3), rng() % 4 == 0 ? "," : " "));
  r.data.topic.Set(Text(1 + static_cast<int>(rng() % 2)));
  r.data.supp1.Set(Word());
  r.data.supp2.Set(Word());
  r.data.supp3.Set(Word());
  for (store::Text<62>* line :
       {&r.data.note_line1, &r.data.note_line2, &r.data.note_line3, &r.data.note_line4}) {
    line->Set(Text(static_cast<int>(rng() % 9)));
  }
  std::string program = Word();
  program += ".EXE";
  r.data.program.Set(program);
  r.data.parameters.Set(Text(2));
}

}  // namespace bench_support
