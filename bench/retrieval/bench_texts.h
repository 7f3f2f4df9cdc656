// Realistic record texts for the sort and export benchmarks: made-up words of two to four
// syllables, Keys of two to four words, dates over ten years with some undated records.
#pragma once

#include <random>
#include <string>

#include "store/database.h"

namespace bench_texts {

class Composer {
 public:
  std::string Word() {
    static const char* const kSyllables[] = {
        "ka",  "lo",  "mi",  "ne",  "ru",   "sa",  "te", "vo",  "bri", "dan", "fel", "gor",
        "hin", "jus", "pel", "qua", "ster", "tom", "ul", "wen", "Xi",  "yor", "Zed"};
    std::string w;
    for (int n = 2 + static_cast<int>(rng_() % 3); n > 0; --n) w += kSyllables[rng_() % 23];
    return w;
  }
  std::string Words(int n) {
    std::string t;
    for (int i = 0; i < n; ++i) {
      if (i > 0) t += ' ';
      t += Word();
    }
    return t;
  }
  void Compose(store::Record& r) {
    r.index.key.Set(Words(2 + static_cast<int>(rng_() % 3)));
    const bool dated = rng_() % 8 != 0;
    r.index.day = static_cast<uint8_t>(dated ? 1 + rng_() % 28 : 0);
    r.index.month = static_cast<uint8_t>(dated ? 1 + rng_() % 12 : 0);
    r.index.year = static_cast<int16_t>(1990 + rng_() % 10);
    r.data.topic.Set(Words(1 + static_cast<int>(rng_() % 2)));
    r.data.supp1.Set(Word());
    r.data.supp2.Set(Word());
    r.data.supp3.Set(Word());
    for (store::Text<62>* line :
         {&r.data.note_line1, &r.data.note_line2, &r.data.note_line3, &r.data.note_line4}) {
      line->Set(Words(static_cast<int>(rng_() % 9)));
    }
    r.data.program.Set(Word() + ".EXE");
    r.data.parameters.Set(Words(2));
  }

 private:
  std::mt19937 rng_{20261222};
};

}  // namespace bench_texts
