// Names made of a prefix and a number ("R7"), for tests that make many records.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// Built by appending the number: "R" + std::to_string(n) inserts the prefix in front instead,
// and GCC 12 at -O3 takes that insertion for an overlapping copy (-Wrestrict, a false alarm).
inline std::string Numbered(std::string_view prefix, long long n) {
  std::string name(prefix);
  name += std::to_string(n);
  return name;
}

}  // namespace test_support
