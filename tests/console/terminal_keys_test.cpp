/*
 * Checks how bytes from a terminal become PC keys, each a character and a scan code. The decoder
 * is given the bytes at hand and a flag telling whether more may follow; it answers with a key, a
 * sequence to ignore or a request for more. It also reports how many bytes it used, which lets a
 * caller drop them and decode the rest.
 */
#include "platform/console/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::DecodeTerminalKey;
using Status = console::TerminalDecode::Status;

struct DecodeCase {
  std::string bytes;
  uint8_t ch, scan;
  // Bytes used by this one key; for "ab" it is 1, so "b" stays for the next call.
  size_t consumed;
};

// Keys without a character have ch 0 and are told apart by scan. Characters above ASCII that the
// PC set contains get scan 0, while one it lacks becomes "?" with that key's own scan, 53.
const DecodeCase kKeys[] = {
    {"a", 'a', 30, 1},
    {"Y", 'Y', 21, 1},
    {"\r", 13, 28, 1},
    {"\t", 9, 15, 1},
    {"\x7f", 8, 14, 1},
    {"\x08", 8, 14, 1},
    {"\x12", 18, 19, 1},  // Ctrl-R
    {"\x1b[A", 0, 72, 3},
    {"\x1b[B", 0, 80, 3},
    {"\x1b[C", 0, 77, 3},
    {"\x1b[D", 0, 75, 3},
    {"\x1bOA", 0, 72, 3},
    {"\x1b[H", 0, 71, 3},
    {"\x1b[F", 0, 79, 3},
    {"\x1bOH", 0, 71, 3},
    {"\x1b[1~", 0, 71, 4},
    {"\x1b[4~", 0, 79, 4},
    {"\x1b[2~", 0, 82, 4},
    {"\x1b[3~", 0, 83, 4},
    {"\x1b[5~", 0, 73, 4},
    {"\x1b[6~", 0, 81, 4},
    {"\x1bOP", 0, 59, 3},
    {"\x1bOS", 0, 62, 3},
    {"\x1b[11~", 0, 59, 5},
    {"\x1b[15~", 0, 63, 5},
    {"\x1b[17~", 0, 64, 5},
    {"\x1b[21~", 0, 68, 5},
    {"\x1b[[A", 0, 59, 4},  // Linux console F1
    {"\x1b[[E", 0, 63, 4},
    {"\x1b[Z", 0, 15, 3},  // Shift-Tab
    {"\x1b[1;5C", 0, 116, 6},
    {"\x1b[1;5D", 0, 115, 6},
    {"\x1b[1;2A", 0, 72, 6},  // Shift-Up is Up
    {"\x1b[3;5~", 0, 83, 6},
    {"\xc2\xac", 170, 0, 2},
    {"\xc3\xa9", 130, 0, 2},
    {"\xe2\x96\x88", 219, 0, 3},
    {"\xe2\x82\xac", '?', 53, 3},  // euro: not in the PC set
    {"\xe2\x86\x90", '?', 53, 3},  // a typed left arrow is not Esc (PC byte 27)
    {"\xe2\x99\xaa", '?', 53, 3},  // a note sign is not Enter (byte 13)
    {"\xe2\x86\x92", '?', 53, 3},  // a right arrow is not Ctrl-Z (byte 26)
    {"\xce\xb2", 0xE1, 0, 2},      // beta: the PC set's sharp s
    {"\x1b"
     "a",
     27, 1, 1},          // Esc, then the letter on its own
    {"ab", 'a', 30, 1},  // one key at a time
};

TEST(DecodeTerminalKey, CompleteSequences) {
  for (const DecodeCase& c : kKeys) {
    const auto d = DecodeTerminalKey(c.bytes, true);
    // An assertion, because key and consumed are worth comparing only when a key was decoded.
    ASSERT_EQ(d.status, Status::Key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.key.ch, c.ch) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.key.scan, c.scan) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.consumed, c.consumed) << testing::PrintToString(c.bytes);
  }
}

TEST(DecodeTerminalKey, PrefixesWaitForMoreUnlessTimeIsUp) {
  for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1bO", "\x1b[[", "\xe2\x96"}) {
    EXPECT_EQ(DecodeTerminalKey(prefix, true).status, Status::NeedMore)
        << testing::PrintToString(prefix);
    // The same bytes with the flag off: no more will come, so the decoder has to settle on
    // something.
    const auto late = DecodeTerminalKey(prefix, false);
    EXPECT_NE(late.status, Status::NeedMore) << testing::PrintToString(prefix);
    // At least one byte must go, or a caller that loops over its buffer would never get past the
    // prefix.
    EXPECT_GE(late.consumed, 1u);
  }
  const auto esc = DecodeTerminalKey("\x1b", false);  // a lone Esc
  EXPECT_EQ(esc.status, Status::Key);
  EXPECT_EQ(esc.key, (input::Key{27, 1}));
}

TEST(DecodeTerminalKey, UnknownSequencesAreSwallowedWhole) {
  const struct {
    const char* bytes;
    size_t consumed;
  } kIgnored[] = {
      {"\x1b[23~", 5},         // F11
      {"\x1b[<0;10;20M", 11},  // a mouse report
      {"\x1b[99~x", 5},       {"\x1bOx", 3}, {"\x1b[[Z", 4},
  };
  for (const auto& c : kIgnored) {
    const auto d = DecodeTerminalKey(c.bytes, true);
    EXPECT_EQ(d.status, Status::Ignore) << testing::PrintToString(std::string(c.bytes));
    // The count must cover the whole sequence, or its tail would arrive as typed keys. In
    // "\x1b[99~x" five bytes go and the "x" stays.
    EXPECT_EQ(d.consumed, c.consumed) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(DecodeTerminalKey, MalformedUtf8BecomesQuestionMark) {
  // In order: a byte that never occurs in UTF-8, a continuation byte with no lead, a lead followed
  // by a plain character, and an overlong form of "/", which must not be read as a slash.
  for (const char* bytes : {"\xff", "\x80", "\xc3(", "\xc0\xaf"}) {
    const auto d = DecodeTerminalKey(bytes, false);
    EXPECT_EQ(d.status, Status::Key);
    EXPECT_EQ(d.key.ch, '?');
    EXPECT_GE(d.consumed, 1u);
  }
}

}  // namespace
