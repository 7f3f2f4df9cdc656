// The IBM PC character set against UTF-8.
#include "platform/dos/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace dos {
namespace {

TEST(Cp437, EveryByteRoundTripsAndControlsStayControls) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Cp437ToUtf8("\r\n\x1b\x07"), "\r\n\x1b\x07");
}

TEST(Cp437, KnownCharactersBothWays) {
  struct Case {
    std::string cp437, utf8;
  };
  const Case cases[] = {
      {"\x82", "\xc3\xa9"},                                      // e acute
      {"\x9b\x9d\xaf", "\xc2\xa2\xc2\xa5\xc2\xbb"},              // cent, yen, right guillemet
      {"\xc9\xcd\xbb", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"},  // double box corners
      {"\xe1", "\xc3\x9f"},                                      // sharp s
      {"\xff", "\xc2\xa0"},                                      // no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
  EXPECT_EQ(Utf8ToCp437("\xe2\x98\xba"), "\x01");  // the smiley symbol of byte 1
}

TEST(Cp437, MissingAndMalformedBecomeReplacement) {
  EXPECT_EQ(Utf8ToCp437("a\xe2\x82\xac"), "a?");         // euro sign: not in the set
  EXPECT_EQ(Utf8ToCp437("\xff\xc3"), "??");              // malformed, cut short
  EXPECT_EQ(Utf8ToCp437("\xc0\xaf"), "??");              // overlong '/'
  EXPECT_EQ(Utf8ToCp437("\xf0\x9f\x98\x80", '_'), "_");  // outside the BMP
}

}  // namespace
}  // namespace dos
