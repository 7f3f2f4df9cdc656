#include "output/about_text.h"

#include <array>
#include <cstddef>

namespace output {
namespace {

constexpr int kVersion = 102;

// The credit lines are kept in the program scrambled, so that they are not read or changed
// with a plain look at the binary, and unscrambled only when shown.
constexpr uint8_t ScrambleMask(size_t i) {
  return static_cast<uint8_t>(0x5A + 7 * i);
}

template <size_t N>
struct Scrambled {
  std::array<uint8_t, N - 1> bytes{};
  consteval explicit Scrambled(const char (&plain)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) {
      bytes[i] = static_cast<uint8_t>(static_cast<uint8_t>(plain[i]) ^ ScrambleMask(i));
    }
  }
  std::string Plain() const {
    std::string text(bytes.size(), ' ');
    for (size_t i = 0; i < bytes.size(); ++i) {
      text[i] = static_cast<char>(bytes[i] ^ ScrambleMask(i));
    }
    return text;
  }
};

constexpr Scrambled kCredit4("     A personal database for DOS and Linux");
constexpr Scrambled kCredit6("        Written by the QuillDex developers");
constexpr Scrambled kCredit7("        Free to use, to copy and to share");
constexpr Scrambled kCredit8("      Thank you for keeping your notes here!");

}  // namespace

std::string VersionText() {
  // Built a character at a time: GCC 12 at -O3 misreads an insert into a short string.
  std::string text;
  text += static_cast<char>('0' + kVersion / 100);
  text += '.';
  text += static_cast<char>('0' + kVersion / 10 % 10);
  text += static_cast<char>('0' + kVersion % 10);
  return text;
}

HelpLines AboutText() {
  HelpLines lines;
  lines[1] = "          QuillDex Personal Database";
  lines[3] = kCredit4.Plain();
  lines[5] = kCredit6.Plain();
  lines[6] = kCredit7.Plain();
  lines[7] = kCredit8.Plain();
  lines[8] = "VERSION: ";
  lines[8] += VersionText();
  lines[8] += "      32,000 records per database";
  lines[9] = "Requires IBM-compatible PC with MS-DOS and VGA";
  return lines;
}

HelpLines ListGuideText() {
  return {"QUILLDEX has two screens.  This is the second",
          "of them -- the LIST screen.  To go to the MAIN",
          "screen, click Main, type 'M', or hit the Esc",
          "key.  For more on the List, click '?' below.",
          "",
          "NOTE:  Some List commands (those under 'seLect'",
          "at left) function only in seLect mode, when the",
          "button is down AND one or more items have been",
          "selected.  Two others, the 'Sort' and 'Find'",
          "commands, work only when NOT in seLect mode."};
}

}  // namespace output
