/*
 * Checks the mapping of key names and characters to BIOS pairs of character and scan code, and the
 * conversion between code page 437 and UTF-8. Tables hold the expected pairs; the failure paths
 * are tried with names and byte sequences that must be refused or replaced.
 */
#include "platform/input/key.h"

#include <gtest/gtest.h>

#include "platform/input/cp437.h"

namespace {

using input::Key;

struct NameCase {
  const char* name;
  Key key;
};

// Keys that give the same character differ in the scan code: Backspace is {8, 14} and Ctrl-H {8,
// 35}, Enter {13, 28} and Ctrl-M {13, 50}. A Ctrl letter's character is its place in the alphabet,
// so Ctrl-R is 18. The last row shows that Enter is also known in lower case.
constexpr NameCase kNames[] = {
    {"a", {'a', 30}},        {"A", {'A', 30}},         {"5", {'5', 6}},        {"/", {'/', 53}},
    {"?", {'?', 53}},        {"~", {'~', 41}},         {"Enter", {13, 28}},    {"Esc", {27, 1}},
    {"Tab", {9, 15}},        {"Shift-Tab", {0, 15}},   {"Backspace", {8, 14}}, {"Space", {32, 57}},
    {"Up", {0, 72}},         {"Down", {0, 80}},        {"Left", {0, 75}},      {"Right", {0, 77}},
    {"Home", {0, 71}},       {"End", {0, 79}},         {"PgUp", {0, 73}},      {"PgDn", {0, 81}},
    {"Ins", {0, 82}},        {"Del", {0, 83}},         {"F1", {0, 59}},        {"F2", {0, 60}},
    {"F3", {0, 61}},         {"F4", {0, 62}},          {"F5", {0, 63}},        {"F6", {0, 64}},
    {"F7", {0, 65}},         {"F8", {0, 66}},          {"F9", {0, 67}},        {"F10", {0, 68}},
    {"Ctrl-Left", {0, 115}}, {"Ctrl-Right", {0, 116}}, {"Ctrl-A", {1, 30}},    {"Ctrl-H", {8, 35}},
    {"Ctrl-M", {13, 50}},    {"Ctrl-R", {18, 19}},     {"Ctrl-U", {21, 22}},   {"Ctrl-Z", {26, 44}},
    {"enter", {13, 28}},
};

TEST(KeyFromName, EveryScriptNameGivesItsBiosPair) {
  for (const NameCase& c : kNames) {
    const std::optional<Key> key = input::KeyFromName(c.name);
    // Stops the test here, as the next lines dereference key.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->ch, c.key.ch) << c.name;
    EXPECT_EQ(key->scan, c.key.scan) << c.name;
  }
}

TEST(KeyFromName, UnknownNamesAreRefused) {
  for (const char* name : {"", "F11", "F0", "Ctrl-1", "Ctrl-", "Enterx", "\x01", "ab"}) {
    EXPECT_FALSE(input::KeyFromName(name).has_value()) << name;
  }
}

// 8, 9 and 13 could also be Ctrl-H, Ctrl-I and Ctrl-M; the scan codes of the dedicated keys must
// win.
TEST(KeyFromChar, ControlCharactersAreTheirKeys) {
  EXPECT_EQ(input::KeyFromChar(8), (Key{8, 14}));
  EXPECT_EQ(input::KeyFromChar(9), (Key{9, 15}));
  EXPECT_EQ(input::KeyFromChar(13), (Key{13, 28}));
  EXPECT_EQ(input::KeyFromChar(27), (Key{27, 1}));
  EXPECT_EQ(input::KeyFromChar(' '), (Key{32, 57}));
  EXPECT_EQ(input::KeyFromChar(170), (Key{170, 0}));  // typed on the keypad: no scan code
}

struct CharsetCase {
  uint8_t cp437;
  const char* utf8;
};

constexpr CharsetCase kCharset[] = {
    {'A', "A"},      {170, "\u00AC"}, {155, "\u00A2"}, {219, "\u2588"},
    {201, "\u2554"}, {196, "\u2500"}, {179, "\u2502"}, {217, "\u2518"},
    {128, "\u00C7"}, {255, "\u00A0"}, {13, "\r"},
};

TEST(Cp437, RoundTripsThroughUtf8) {
  for (const CharsetCase& c : kCharset) {
    const std::string byte(1, static_cast<char>(c.cp437));
    EXPECT_EQ(input::Cp437ToUtf8(byte), c.utf8) << int(c.cp437);
    EXPECT_EQ(input::Utf8ToCp437(c.utf8), byte) << int(c.cp437);
  }
}

TEST(Cp437, EveryCharacterRoundTrips) {
  for (int ch = 0; ch < 256; ++ch) {
    // Built with a length, so that character 0 makes a string of one byte and not an empty one.
    const std::string byte(1, static_cast<char>(ch));
    EXPECT_EQ(input::Utf8ToCp437(input::Cp437ToUtf8(byte)), byte) << ch;
  }
}

// The overlong form gives one question mark for each of its two bytes and the surrogate one for
// each of its three, while a well-formed character outside the set gives one in all.
// StrictUtf8ToCp437 refuses malformed input but still replaces such a character, which
// ExactUtf8ToCp437 refuses.
TEST(Cp437, MissingAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(input::Utf8ToCp437("a\u20ACb"), "a?b");        // euro sign: not in the set
  EXPECT_EQ(input::Utf8ToCp437("a\xC3"), "a?");            // truncated sequence
  EXPECT_EQ(input::Utf8ToCp437("\xC0\xAF"), "??");         // overlong '/'
  EXPECT_EQ(input::Utf8ToCp437("\xED\xA0\x80x"), "???x");  // surrogate
  EXPECT_FALSE(input::StrictUtf8ToCp437("\xFFx").has_value());
  EXPECT_EQ(input::StrictUtf8ToCp437("\u00E9\u20AC").value(), "\x82?");
  EXPECT_FALSE(input::ExactUtf8ToCp437("\u00E9\u20AC").has_value());
  EXPECT_EQ(input::ExactUtf8ToCp437("\u00E9").value(), "\x82");
}

TEST(Cp437, Utf8EncodingOfEachLengthDecodesBack) {
  const struct {
    char32_t code_point;
    const char* utf8;
  } cases[] = {
      {U'A', "A"}, {0xE9, "\xC3\xA9"}, {0x2502, "\xE2\x94\x82"}, {0x1F600, "\xF0\x9F\x98\x80"}};
  for (const auto& c : cases) {
    std::string out;
    input::AppendUtf8(out, c.code_point);
    EXPECT_EQ(out, c.utf8);
    // DecodeUtf8 moves pos past the sequence it reads, by one to four bytes here.
    size_t pos = 0;
    EXPECT_EQ(input::DecodeUtf8(out, pos), c.code_point);
    EXPECT_EQ(pos, out.size());
  }
}

}  // namespace
