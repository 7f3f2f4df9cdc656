// Small text and name helpers shared by the whole suite. Texts are byte strings in the
// IBM PC character set: upper-casing touches only the letters a to z, blanks are spaces.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace config {

std::string UpperCase(std::string_view text);  // a..z -> A..Z, every other byte unchanged
std::string TrimLeft(std::string_view text);   // without leading blanks
std::string TrimRight(std::string_view text);  // without trailing blanks

// A number as text, with a leading "0" when it has one digit: 5 -> "05", 12 -> "12".
std::string TwoDigits(int number);

// The characters DOS allows in a file name: 0-9, A-Z and ! # $ % & ' ( ) - @ ^ _ { } ~ `.
bool IsDosNameCharacter(char c);

// True when the name part of a file specification (after the directory and any drive,
// before the first ".", upper-cased, first 8 characters) is non-empty and made only of DOS
// name characters.
bool ValidDatabaseName(std::string_view file_spec);

// True for a plain file name (no directory) DOS accepts: upper-cased; with a ".", a name
// before it and at most three characters after it; without one, 1 to 8 characters; only DOS
// name characters besides that one ".". The caller beeps when it is not.
bool ValidFileName(std::string_view file_name);

// Number of positions 1..count whose SelectionMarks byte is set (byte k-1 for position k).
// A count beyond the block is limited to the block.
int CountSelected(std::span<const uint8_t> selection_marks, int count);

}  // namespace config
