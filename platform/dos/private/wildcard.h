// DOS wildcard matching of one file name.
#pragma once

#include <string_view>

namespace dos::internal {

// NAME.EXT matching as DOS does it: the name and the pattern are split at their last '.',
// and the two halves are matched separately. In each half '*' matches any run of characters
// and '?' one character or, at the end of the half, none ("A?" matches "A"). A pattern
// without '.' matches only names without an extension, except "*" alone, which means "*.*".
// Both sides are expected in the same case.
bool WildcardMatches(std::string_view name, std::string_view pattern);

}  // namespace dos::internal
