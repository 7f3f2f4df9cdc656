// The IBM PC character set (code page 437), which every text inside the suite uses, and its
// conversion to and from the UTF-8 of the terminal, the command line and the script.
// Bytes 0-127 are ASCII both ways (control codes stay control codes, as the DOS console
// treats them); 128-255 are the accented letters, box drawing and symbols of the PC set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace input {

// The Unicode code point a PC character stands for.
char32_t Cp437ToCodePoint(uint8_t ch);
// The PC character of a code point; nullopt when the set lacks it.
std::optional<uint8_t> Cp437FromCodePoint(char32_t code_point);

// True when every byte is below 128: such a text is the same in the PC set and in UTF-8.
bool IsAscii(std::string_view text);

std::string Cp437ToUtf8(std::string_view cp437);
// Characters the PC set lacks, and malformed UTF-8 bytes, become '?'.
std::string Utf8ToCp437(std::string_view utf8);
// As Utf8ToCp437, but nullopt when the text is not well-formed UTF-8.
std::optional<std::string> StrictUtf8ToCp437(std::string_view utf8);
// Every character kept: nullopt when the text is not well-formed UTF-8 or holds a character
// the PC set lacks (where a stored text must say exactly what was given).
std::optional<std::string> ExactUtf8ToCp437(std::string_view utf8);

// The length of the UTF-8 sequence a lead byte starts (1-4), or 0 for a byte that cannot
// start one (a continuation byte or an invalid lead).
int Utf8SequenceLength(uint8_t lead);
// Decodes one well-formed UTF-8 sequence at text[pos] and advances pos past it; nullopt
// (pos unchanged) for a malformed, overlong, surrogate or truncated sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);
// Appends the UTF-8 sequence of a code point (at most U+10FFFF, not a surrogate).
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace input
