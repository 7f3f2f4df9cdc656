// The --help text made from a program's own usage screen: the screen's margins go, its text and
// inner layout stay.
#include "platform/console/help_option.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(UsageFromLines, DropsTheScreensMarginsAndKeepsItsText) {
  const struct {
    std::vector<std::string_view> lines;
    std::string text;
  } cases[] = {
      // The tools' screens: empty lines around, no indent.
      {{"", "QDTrim -- x", "", "Syntax:  QDTrim  <db>", ""},
       "QDTrim -- x\n\nSyntax:  QDTrim  <db>\n"},
      // The settings editor's: every line indented by five, a line of blanks inside, inner
      // alignment kept.
      {{"", "     QDIni -- x", "     ", "     Syntax:  QDIni", "     or:      QDIni  <dir>"},
       "QDIni -- x\n\nSyntax:  QDIni\nor:      QDIni  <dir>\n"},
      // A line indented deeper than the rest keeps its extra blanks.
      {{"  a", "    b"}, "a\n  b\n"},
      {{"", "  "}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(console::UsageFromLines(c.lines), c.text) << c.text;
}

}  // namespace
