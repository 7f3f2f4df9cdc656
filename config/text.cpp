/*
 * Supplies the text helpers shared by the settings reader, the path code and the clock texts,
 * together with the checks on DOS names. The helpers return new strings and leave their input
 * alone. Both name checks upper-case first, take the name apart, and then test what is left
 * character by character.
 */
#include "config/text.h"

#include <algorithm>

namespace config {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Removes blanks only, so a tab stays. Text of nothing but blanks gives an empty string.
std::string TrimLeft(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  // Pads but does not cut: 7 gives "07", while 123 stays "123".
  if (text.size() == 1) text.insert(text.begin(), '0');
  return text;
}

// Lower-case letters are refused, so callers must upper-case first. So are the blank, ".", ":" and
// "\".
bool IsDosNameCharacter(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return true;
  constexpr std::string_view kSigns = "!#$%&'()-@^_{}~`";
  return kSigns.find(c) != std::string_view::npos;
}

namespace {

// True for empty text, which is why both callers deal with an empty name themselves.
bool AllDosNameCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDosNameCharacter);
}

}  // namespace

// Judges only the base name, cut to eight characters: "C:\DATA\MYDATABASE.QDL" is tested as
// "MYDATABA". The directory goes first, so that a dot inside it cannot cut the name.
bool ValidDatabaseName(std::string_view file_spec) {
  std::string name = UpperCase(file_spec);
  if (size_t slash = name.rfind('\\'); slash != std::string::npos) {
    name.erase(0, slash + 1);
  } else if (name.size() >= 2 && name[1] == ':') {
    name.erase(0, 2);  // "D:NAME": the drive is not part of the name
  }
  if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  if (name.size() > 8) name.resize(8);
  // An empty name would make files called ".QDL": not a database name.
  return !name.empty() && AllDosNameCharacters(name);
}

bool ValidFileName(std::string_view file_name) {
  std::string name = UpperCase(file_name);
  if (size_t dot = name.find('.'); dot != std::string::npos) {
    if (dot == 0) return false;  // ".TXT" has no name at all
    if (name.size() - dot - 1 > 3) return false;
    // Only the first dot is taken out. A second one stays and fails the character check, so
    // "A.B.C" is refused.
    name.erase(dot, 1);
  } else if (name.empty() || name.size() > 8) {
    return false;
  }
  return AllDosNameCharacters(name);
}

int CountSelected(std::span<const uint8_t> selection_marks, int count) {
  // A negative count is raised to 0 before the cast, which would otherwise make it huge. A count
  // beyond the marks stops at their end.
  const size_t limit = std::min(selection_marks.size(), static_cast<size_t>(std::max(count, 0)));
  return static_cast<int>(std::count_if(selection_marks.begin(),
                                        selection_marks.begin() + static_cast<ptrdiff_t>(limit),
                                        [](uint8_t mark) { return mark != 0; }));
}

}  // namespace config
