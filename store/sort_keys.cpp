#include "store/sort_keys.h"

#include <algorithm>

namespace store {
namespace {

// Right-aligned in `width` characters with leading spaces; a wider number is written whole.
void AppendRightAligned(std::string& out, long long value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out += digits;
}

void AppendUpper(std::string& out, const std::string& text) {
  for (char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string SortText(const IndexEntry& entry, SortKey key) {
  std::string text;
  switch (key) {
    case SortKey::kKey:
      AppendUpper(text, entry.key.Get());
      break;
    case SortKey::kDateAndKey:
      AppendRightAligned(text, entry.year, 4);
      AppendRightAligned(text, entry.month, 2);
      AppendRightAligned(text, entry.day, 2);
      AppendUpper(text, entry.key.Get());
      break;
    case SortKey::kAddOrder:
      AppendRightAligned(text, entry.add_order, 5);
      break;
  }
  return text;
}

int CompareSortTexts(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace store
