// The IBM PC character set (code page 437) and UTF-8: text inside the suite is CP437 bytes,
// the host (file names, terminal, environment, command lines) speaks UTF-8.
//
// Bytes 0x00-0x7F are ASCII and pass unchanged both ways (control characters stay control
// characters, so CR, LF, BEL and ESC keep working on a terminal). Bytes 0x80-0xFF become the
// characters code page 437 shows for them. Going back, the low graphic symbols of the PC set
// (U+263A smiley ... U+2302 house) map to bytes 0x01-0x1F / 0x7F as well, and a few common
// look-alikes (U+03B2 beta, U+03BC micro, U+2126 ohm, U+2205/U+2300 empty set) to their PC
// bytes; anything else, and every malformed UTF-8 byte, becomes the replacement byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

char32_t Cp437ToUnicode(uint8_t byte);
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');
// For showing a file's bytes on a terminal: as Cp437ToUtf8, but the control bytes other than
// tab and line feed become the symbols the PC screen shows for them (smiley, arrows, ...), so
// that no byte of a file can reach the terminal as a control code or escape sequence.
std::string Cp437ToUtf8Glyphs(std::string_view cp437);

}  // namespace dos
