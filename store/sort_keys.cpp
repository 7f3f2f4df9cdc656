/*
 * Builds the text a record is sorted by and compares such texts. The plain and the upper-cased
 * form come from the same builder, and the two comparisons give the same order, one folding
 * letters as it goes and the other relying on texts folded beforehand.
 */
#include "store/sort_keys.h"

#include <algorithm>

namespace store {
namespace {

// Only a to z change, whatever the locale; accented characters of the PC set stay as they are.
unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// With width 2, 3 becomes " 3" and 12 stays "12"; nothing is cut from a wider number.
void AppendRightAligned(std::string& out, long value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out += digits;
}

void AppendSortText(const IndexEntry& entry, char kind, std::string& out) {
  switch (kind) {
    case kSortByDate:
      AppendRightAligned(out, entry.year, 4);
      AppendRightAligned(out, entry.month, 2);
      AppendRightAligned(out, entry.day, 2);
      out.append(reinterpret_cast<const char*>(entry.key.chars.data()), entry.key.size());
      break;
    case kSortByAddition:
      AppendRightAligned(out, entry.add_order, 5);
      break;
    default:
      out.append(reinterpret_cast<const char*>(entry.key.chars.data()), entry.key.size());
      break;
  }
}

}  // namespace

std::string SortText(const IndexEntry& entry, char kind) {
  std::string text;
  AppendSortText(entry, kind, text);
  return text;
}

void AppendUpperSortText(const IndexEntry& entry, char kind, std::string& out) {
  // out may already hold other texts, so only the characters added from here on are upper-cased.
  const std::size_t from = out.size();
  AppendSortText(entry, kind, out);
  for (std::size_t i = from; i < out.size(); ++i) {
    out[i] = static_cast<char>(Upper(static_cast<unsigned char>(out[i])));
  }
}

std::string UpperSortText(const IndexEntry& entry, char kind) {
  std::string text;
  AppendUpperSortText(entry, kind, text);
  return text;
}

int CompareUpperSortTexts(std::string_view a, std::string_view b) {
  return a.compare(b);  // char_traits<char> compares as unsigned char
}

int CompareSortTexts(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Upper(static_cast<unsigned char>(a[i]));
    const unsigned char y = Upper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace store
