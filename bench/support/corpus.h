// Realistic texts for benchmarks: pronounceable made-up words, a 20,000-word vocabulary drawn
// from by a Zipf-like law (weight 1 / rank), composed into every field of a record. The same
// seed gives the same Database on every run.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "store/database.h"

namespace bench_support {

inline constexpr int kVocabulary = 20000;

// One word per rank, 2 to 4 syllables, shuffled so that rank and spelling are unrelated.
std::vector<std::string> MakeVocabulary();

struct Corpus {
  std::vector<std::string> words = MakeVocabulary();
  std::vector<double> cumulative;  // weight 1 / rank
  std::mt19937 rng{20261222};
  Corpus();
  const std::string& Word();
  std::string Text(int n, const char* separator = " ");
  // Every text field of the record filled: a Key of 2 to 4 words (a quarter with commas), a
  // Topic of 1 or 2, a word in each Supp line, 0 to 8 words per note line, a program and its
  // parameters.
  void Compose(store::Record& r);
};

}  // namespace bench_support
