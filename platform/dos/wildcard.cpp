#include "platform/dos/private/wildcard.h"

namespace dos::internal {
namespace {

bool MatchHalf(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchHalf(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  if (name.empty()) return pattern.find_first_not_of("?*") == std::string_view::npos;
  if (pattern.front() != '?' && pattern.front() != name.front()) return false;
  return MatchHalf(name.substr(1), pattern.substr(1));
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
