// The line editor driven by queued keys and clicks on the headless device.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/video/headless.h"
#include "tests/support/queued_keys.h"
#include "tests/ui/together_device.h"
#include "ui/text_field.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using test_support::QueueKeys;

// One row of the table: the field as it is before the edit, the keys fed to it, and what the field
// and the return value must be afterwards.
struct EditCase {
  const char* name;
  std::string text;
  int max_length;
  bool insert;
  bool continuation;
  // Either the name of a key or an apostrophe followed by text to type, one key per character:
  // "'abc" stands for three keys.
  std::vector<std::string> keys;
  std::string expect_text;
  // Counted from 1, and one past the last character when the cursor stands behind the text: 4 for
  // "abc".
  int expect_cursor;
  // What was pushed off the right end of a full line, the character nearest to the line first.
  std::string expect_overflow;
  // Tells how the edit ended: 13 for Enter, 9 for Tab or Down, 27 for Esc, 255 for Up or
  // Shift-Tab, 240 for F2, and 1 for Backspace at the start of a continuation field.
  uint8_t expect_code;
};

// Has to stand before the table: both are initialised at run time in the order they are written,
// and the rows copy this string.
const std::string kR = "Right";
// An edit starts behind the text unless a row moves the cursor. In the full line of 3, Home and
// "1" turn "abc" into "1ab" and push out "c"; "2" then gives "12a" and puts "b" in front, so the
// overflow is "bc". Esc keeps the stored text but not the old cursor: "abc" plus "xyz" leaves it
// at 7. F7 marks the start of a cut and F8 its end; without F8 the cut reaches to the end of the
// text. F9 removes it from the line, and F10 inserts it at the cursor, which stays in front of it.
const EditCase kEditCases[] = {
    {"TypesIntoEmpty", "", 10, true, false, {"'abc", "Enter"}, "abc", 4, "", 13},
    {"InsertsAtHome", "hello", 10, true, false, {"Home", "'X", "Tab"}, "Xhello", 2, "", 9},
    {"OverwriteReplaces", "hello", 10, false, false, {"Home", "'XY", "Down"}, "XYllo", 3, "", 9},
    {"OverwriteAtEndAppends", "ab", 10, false, false, {"'c", "Enter"}, "abc", 4, "", 13},
    {"FullLinePushesIntoOverflowLatestFirst",
     "abc",
     3,
     true,
     false,
     {"Home", "'12", "Enter"},
     "12a",
     3,
     "bc",
     13},
    {"DeletingBringsOverflowBack",
     "abcde",
     5,
     true,
     false,
     {"Home", "'X", "Backspace", "Enter"},
     "abcde",
     1,
     "",
     13},
    {"TypingPastCapacityDoesNothing", "abc", 3, true, false, {"'d", "Enter"}, "abc", 4, "", 13},
    {"BackspaceAtStartOfFirstLineDoesNothing",
     "ab",
     10,
     true,
     false,
     {"Home", "Backspace", "Enter"},
     "ab",
     1,
     "",
     13},
    {"BackspaceAtStartOfContinuationEnds",
     "ab",
     10,
     true,
     true,
     {"Home", "Backspace"},
     "ab",
     1,
     "",
     1},
    {"EscKeepsStoredText", "abc", 10, true, false, {"'xyz", "Esc"}, "abc", 7, "", 27},
    {"CtrlLeftStepsToWordStarts",
     "abc def ghi",
     20,
     true,
     false,
     {"Ctrl-Left", "Ctrl-Left", "Enter"},
     "abc def ghi",
     5,
     "",
     13},
    {"CtrlRightStepsPastWords",
     "abc def ghi",
     20,
     true,
     false,
     {"Home", "Ctrl-Right", "Ctrl-Right", "Ctrl-Right", "Enter"},
     "abc def ghi",
     12,
     "",
     13},
    {"CtrlTDeletesWordAndBlanks",
     "abc  def",
     20,
     true,
     false,
     {"Home", "Ctrl-T", "Enter"},
     "def",
     1,
     "",
     13},
    {"CtrlTOnBlankDeletesBlanksOnly",
     "abc  def",
     20,
     true,
     false,
     {"Home", kR, kR, kR, "Ctrl-T", "Enter"},
     "abcdef",
     4,
     "",
     13},
    {"CtrlYCutsToEndAndEmptiesOverflow",
     "abc",
     3,
     true,
     false,
     {"Home", "'1", kR, "Ctrl-Y", "Enter"},
     "1a",
     3,
     "",
     13},
    {"F7ThenF9CutsToEnd",
     "hello world",
     20,
     true,
     false,
     {"Home", kR, kR, kR, kR, kR, kR, "F7", "F9", "Enter"},
     "hello ",
     7,
     "",
     13},
    {"F10InsertsTheCutInOrder",
     "hello world",
     20,
     true,
     false,
     {"Home", kR, kR, kR, kR, kR, kR, "F7", "F9", "Home", "F10", "Enter"},
     "worldhello ",
     1,
     "",
     13},
    {"F8NarrowsTheCut",
     "hello world",
     20,
     true,
     false,
     {"Home", "F7", kR, kR, kR, kR, kR, "F8", "F9", "Enter"},
     " world",
     1,
     "",
     13},
    {"EndGoesPastTheText",
     "abc",
     10,
     true,
     false,
     {"Home", "End", "'d", "Enter"},
     "abcd",
     5,
     "",
     13},
    {"DelAtTheEndDoesNothing", "abc", 10, true, false, {"Del", "Enter"}, "abc", 4, "", 13},
    {"F8BeforeTheMarkForgetsTheCut",
     "hello world",
     20,
     true,
     false,
     {"Home", kR, kR, kR, kR, kR, kR, "F7", "Home", "F8", "End", "F9", "Enter"},
     "hello world",
     12,
     "",
     13},
    {"F6EmptiesTheClipboard",
     "abc",
     10,
     true,
     false,
     {"Home", "F7", "F6", "F9", "F10", "Enter"},
     "abc",
     1,
     "",
     13},
    {"F9WithoutMarksDoesNothing", "abc", 20, true, false, {"F9", "Enter"}, "abc", 4, "", 13},
    {"CtrlDTypesADot", "", 20, true, false, {"Ctrl-D", "Enter"}, "\xfa", 2, "", 13},
    {"InsSwitchesToOverwrite",
     "abc",
     20,
     true,
     false,
     {"Home", "Ins", "'X", "Enter"},
     "Xbc",
     2,
     "",
     13},
    {"CursorStaysInsideTheText",
     "ab",
     20,
     true,
     false,
     {"Del", kR, "Left", "Left", "Left", "Left", "Del", "Enter"},
     "b",
     1,
     "",
     13},
    {"F2Ends", "ab", 20, true, false, {"'c", "F2"}, "abc", 4, "", 240},
    {"ShiftTabEnds", "ab", 20, true, false, {"Shift-Tab"}, "ab", 3, "", 255},
    {"UpEnds", "ab", 20, true, false, {"Up"}, "ab", 3, "", 255},
    {"OtherExtendedKeysAreIgnored",
     "ab",
     20,
     true,
     false,
     {"PgUp", "F1", "'c", "Enter"},
     "abc",
     4,
     "",
     13},
};

class EditFieldCase : public testing::TestWithParam<EditCase> {};

TEST_P(EditFieldCase, KeysGiveTextCursorOverflowAndCode) {
  const EditCase& c = GetParam();
  video::HeadlessDevice device(nullptr);
  Style style;
  // Set before the Toolkit is built, because the style is handed to its constructor.
  style.SetInsertModeTo = c.insert;
  Toolkit tk(device, {}, style);
  TextField field;
  field.x = 36;
  field.y = 100;
  field.max_length = c.max_length;
  field.text = c.text;
  field.continuation = c.continuation;
  // The whole row is queued before the one call to EditField, so its last key has to be one that
  // ends the edit.
  QueueKeys(device, c.keys);
  const uint8_t code = EditField(tk, field);
  EXPECT_EQ(code, c.expect_code);
  EXPECT_EQ(field.last_key, c.expect_code);
  EXPECT_EQ(field.text, c.expect_text);
  EXPECT_EQ(field.cursor, c.expect_cursor);
  EXPECT_EQ(field.overflow, c.expect_overflow);
  // An edit ended by a key must leave no column behind, or the next edit would start at a click
  // that was not made.
  EXPECT_EQ(tk.click_column, kNone16);
}

// Named cases keep test names stable (the default printer would dump the bytes, pointers too).
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Keys, EditFieldCase, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One toolkit and one field serve the whole test, so the insert mode, the clipboard and the
// clicked column pass from one edit to the next, which several tests rely on.
class EditFieldTest : public testing::Test {
 protected:
  EditFieldTest() : tk(device) {
    field.x = 36;
    field.y = 100;
    field.max_length = 30;
  }
  uint8_t Pixel(int x, int y) const { return device.screen().Pixel(x, y); }

  // Declared before the toolkit, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  video::HeadlessDevice device{nullptr};
  Toolkit tk;
  TextField field;
};

TEST_F(EditFieldTest, ClickInAZoneEndsAndTheNextEditStartsAtTheClickedColumn) {
  field.text = "abcdefghijklmnop";
  device.QueueClick(100, 100);  // zone 0 of the record panel
  EXPECT_EQ(EditField(tk, field), 245);
  EXPECT_EQ(tk.click_column, 100);
  // The next edit starts in the cell under the click: (100 - 36 + 10) div 8 = 9.
  device.QueueKey(*input::KeyFromName("Enter"));
  EXPECT_EQ(EditField(tk, field), 13);
  EXPECT_EQ(field.cursor, 9);
  // The column is used up by the edit that starts from it, so a later edit is not moved again.
  EXPECT_EQ(tk.click_column, kNone16);

  // Here the cell would be (500 - 36 + 10) div 8 = 59, far beyond the 16 characters, so the cursor
  // has to stop at 17.
  device.QueueClick(500, 100);  // zone 2: (349, 96)-(620, 110)
  EXPECT_EQ(EditField(tk, field), 247);
  device.QueueKey(*input::KeyFromName("Enter"));
  EXPECT_EQ(EditField(tk, field), 13);
  EXPECT_EQ(field.cursor, 17);  // right of the text: the end
}

TEST_F(EditFieldTest, ClickOutsideEveryZoneEndsWith240AndErasesTheCursor) {
  field.text = "abc";
  device.QueueClick(10, 400);
  EXPECT_EQ(EditField(tk, field), 240);
  EXPECT_EQ(tk.click_column, kNone16);
  // Cells are 8 pixels wide and the cursor counts from 1: behind "abc" it is 4, which gives 36 +
  // 32 - 8 = 60.
  const int cursor_x = field.x + 8 * field.cursor - 8;
  EXPECT_EQ(Pixel(cursor_x, field.y + 9), tk.colours.BasicBackGround);
}

TEST_F(EditFieldTest, CursorIsThinInInsertAndThickInOverwrite) {
  field.text = "abc";
  device.QueueKey(*input::KeyFromName("Tab"));
  EditField(tk, field);  // ends with the cursor still drawn
  const int x = field.x + 8 * 4 - 8;
  EXPECT_EQ(Pixel(x, field.y + 9), tk.colours.TextColor);
  EXPECT_EQ(Pixel(x + 7, field.y + 9), tk.colours.TextColor);
  // This row stays empty for the thin cursor; the same pixel is drawn for the thick one below, so
  // it tells the two shapes apart.
  EXPECT_EQ(Pixel(x, field.y + 10), tk.colours.BasicBackGround);

  device.QueueKey(*input::KeyFromName("Ins"));
  device.QueueKey(*input::KeyFromName("Tab"));
  EditField(tk, field);
  EXPECT_FALSE(tk.insert_mode);  // the mode holds for every later field
  EXPECT_EQ(Pixel(x, field.y + 8), tk.colours.TextColor);
  EXPECT_EQ(Pixel(x, field.y + 10), tk.colours.TextColor);
}

TEST_F(EditFieldTest, KeepCursorIsHonouredOnlyOnContinuationFields) {
  field.text = "abcdef";
  field.cursor = 3;
  field.keep_cursor = true;
  device.QueueKey(*input::KeyFromName("Enter"));
  EditField(tk, field);
  // The 3 asked for is ignored on a field that is no continuation: the cursor goes behind the six
  // letters.
  EXPECT_EQ(field.cursor, 7);

  field.continuation = true;
  field.keep_cursor = true;
  field.cursor = 3;
  // With the cursor kept at 3 the letter lands before "c"; from the end of the text it would have
  // given "abcdefX".
  device.QueueKey(input::KeyFromChar('X'));
  device.QueueKey(*input::KeyFromName("Enter"));
  EditField(tk, field);
  EXPECT_EQ(field.text, "abXcdef");
  // The request holds for one edit, so a caller has to set it again before each edit that needs
  // it.
  EXPECT_FALSE(field.keep_cursor);
}

TEST_F(EditFieldTest, ClipboardIsShownInItsStrip) {
  field.text = "word";
  // F7 alone already fills the clipboard: marked at the first character, the cut runs to the end
  // of the text without F9.
  for (const char* k : {"Home", "F7", "Enter"}) device.QueueKey(*input::KeyFromName(k));
  EditField(tk, field);
  EXPECT_EQ(tk.clipboard.text, "word");
  // One pixel in the text colour is enough, which keeps the test free of the exact shape of the
  // letters.
  bool drawn = false;
  for (int x = 55; x < 55 + 8 * 6; ++x) {
    for (int y = 56; y < 64; ++y) drawn |= Pixel(x, y) == tk.colours.DimmedText;
  }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(Pixel(25, 52), tk.colours.BasicBackGround);
}

TEST_F(EditFieldTest, EscRedrawsTheStoredText) {
  field.text = "keep";
  // The first Ctrl-Y finds nothing to cut, as the cursor is behind the text. After Home the second
  // one empties the line, so Esc has to bring back text that is wholly gone from it.
  QueueKeys(device, {"Ctrl-Y", "Home", "Ctrl-Y", "'zz", "Esc"});
  EXPECT_EQ(EditField(tk, field), 27);
  EXPECT_EQ(field.text, "keep");
  // The first cell shows 'k' again in the text colour.
  bool text_pixel = false;
  for (int x = field.x; x < field.x + 8; ++x) {
    for (int y = field.y; y < field.y + 8; ++y) text_pixel |= Pixel(x, y) == tk.colours.TextColor;
  }
  EXPECT_TRUE(text_pixel);
}

// Each zone answers a press one pixel above and left of its corner (the hit test's shift)
// and not one on its own bottom-right corner, which belongs to the next zone or to none.
TEST_F(EditFieldTest, EachRecordPanelZoneGivesItsCode) {
  for (std::size_t i = 0; i < kRecordPanelZones.size(); ++i) {
    const Rect& zone = kRecordPanelZones[i];
    device.QueueClick(zone.x1 - 1, zone.y1 - 1);
    EXPECT_EQ(EditField(tk, field), 245 + i) << i;
    device.QueueClick(zone.x2, zone.y2);
    EXPECT_NE(EditField(tk, field), 245 + i) << i;
  }
  device.QueueClick(30, 300);  // the joins panel: outside every zone
  EXPECT_EQ(EditField(tk, field), 240);
}

// A full overflow drops its oldest character; the newest stands first.
TEST_F(EditFieldTest, OverflowKeepsThe255MostRecentCharacters) {
  field.max_length = 1;
  field.text = "a";
  for (int i = 0; i < 257; ++i) {
    // Needed before every letter: after one is inserted the cursor stands behind the full line,
    // where typing does nothing.
    device.QueueKey(*input::KeyFromName("Home"));
    device.QueueKey(input::KeyFromChar(static_cast<uint8_t>('A' + i % 26)));
  }
  device.QueueKey(*input::KeyFromName("Enter"));
  EXPECT_EQ(EditField(tk, field), 13);
  // The last letter typed has i = 256, and 256 % 26 is 22, a "W". The one before it, a "V", was
  // pushed out last and so stands first in the overflow.
  EXPECT_EQ(field.text, std::string(1, 'A' + 256 % 26));
  // Stops the test when the size is wrong, since front() and back() must not be called on an empty
  // string.
  ASSERT_EQ(field.overflow.size(), kMaxOverflow);
  EXPECT_EQ(field.overflow.front(), 'A' + 255 % 26);
  EXPECT_EQ(field.overflow.back(), 'B');  // "a" and the first "A" were dropped
}

TEST(EditFieldTogether, APressThatCameWithAKeyEndsTheEditAfterTheKey) {
  // The fixture is tied to HeadlessDevice, so this test builds its own toolkit and field, with the
  // fixture's position and length.
  TogetherDevice device;
  Toolkit tk(device);
  TextField field;
  field.x = 36;
  field.y = 100;
  field.max_length = 30;
  field.text = "ab";
  device.QueueKey(input::KeyFromChar('c'));
  device.QueueClick(400, 100);  // zone 2: (349, 96)-(620, 110)
  // Applies to what is queued at the head, so the key and the click have to be queued first. The
  // key must still be typed before the press ends the edit.
  device.DeliverNextTwoTogether();
  EXPECT_EQ(EditField(tk, field), 247);
  EXPECT_EQ(field.text, "abc");
  EXPECT_EQ(tk.click_column, 400);
  EXPECT_FALSE(device.pointer_visible());
}

// Random editing that never ends the edit early: the line, cursor and overflow stay within
// their bounds whatever the keys (run under the sanitizers this also checks every index).
TEST_F(EditFieldTest, RandomEditingKeepsTheFieldConsistent) {
  // None of these ends the edit. Backspace does so only at the start of a continuation field,
  // which this one is not.
  const char* names[] = {"Home", "End", "Left",      "Right",  "Ctrl-Left", "Ctrl-Right",
                         "Ins",  "Del", "Backspace", "Ctrl-T", "Ctrl-Y",    "F6",
                         "F7",   "F8",  "F9",        "F10",    "Space"};
  // A fixed seed gives the same keys in every run, so a failing round can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    field.max_length = 1 + static_cast<int>(random() % 62);
    // Up to 69 characters against a limit of 1 to 62, so some rounds start with a line that is too
    // long and has to be brought within the limit.
    field.text = std::string(random() % 70, 'a' + static_cast<char>(round % 26));
    for (int i = 0; i < 60; ++i) {
      if (random() % 3 == 0) {
        device.QueueKey(input::KeyFromChar(static_cast<uint8_t>('A' + random() % 26)));
      } else {
        device.QueueKey(*input::KeyFromName(names[random() % std::size(names)]));
      }
    }
    device.QueueKey(*input::KeyFromName("Enter"));
    // Also shows that the 60 keys were used up: an earlier end would give another code and leave
    // keys for the next round.
    ASSERT_EQ(EditField(tk, field), 13);
    ASSERT_LE(field.length(), field.max_length);
    ASSERT_GE(field.cursor, 1);
    ASSERT_LE(field.cursor, field.length() + 1);
    ASSERT_LE(field.overflow.size(), kMaxOverflow);
    // The clipboard lives in the toolkit and outlasts the rounds, so F10 can insert text that was
    // cut from an earlier line.
    ASSERT_LE(tk.clipboard.text.size(), static_cast<std::size_t>(kMaxFieldLength));
  }
}

}  // namespace
}  // namespace ui
