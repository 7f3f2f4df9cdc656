// The match of Get's Key and Topic scans, made on the stored characters without copying them:
// a scan asks it once per record.
#pragma once

#include <cstddef>
#include <string_view>

#include "store/text.h"

namespace retrieval {

// Whether the field holds at least as many characters as asked and its first ones, upper-cased
// (a..z only), equal the asked text, which is already upper case.
template <std::size_t N>
bool StartsWithUpper(const store::Text<N>& field, std::string_view asked) {
  if (field.size() < asked.size()) return false;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    uint8_t c = field.chars[i];
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (c != static_cast<uint8_t>(asked[i])) return false;
  }
  return true;
}

}  // namespace retrieval
