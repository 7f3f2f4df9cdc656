#include "platform/dos/private/wildcard.h"

namespace dos::internal {
namespace {

// One pass with a return to the last '*' on a mismatch: a pattern of many stars (one typed at
// a DIR prompt or found in a batch file) would take exponential time if every star tried every
// split. A '?' matches one character, or nothing once the name has run out.
bool MatchHalf(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of("?*", p) == std::string_view::npos;
}

void SplitExtension(std::string_view text, std::string_view& base, std::string_view& ext) {
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) {
    base = text;
    ext = std::string_view();
  } else {
    base = text.substr(0, dot);
    ext = text.substr(dot + 1);
  }
}

}  // namespace

bool WildcardMatches(std::string_view name, std::string_view pattern) {
  if (pattern == "*") pattern = "*.*";
  std::string_view name_base, name_ext, pattern_base, pattern_ext;
  SplitExtension(name, name_base, name_ext);
  SplitExtension(pattern, pattern_base, pattern_ext);
  return MatchHalf(name_base, pattern_base) && MatchHalf(name_ext, pattern_ext);
}

}  // namespace dos::internal
