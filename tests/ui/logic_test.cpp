// Pure toolkit rules: button fitting and keys, key codes, hit-testing, number and date checks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/button.h"
#include "ui/checks.h"
#include "ui/input.h"
#include "ui/key_code.h"
#include "ui/layout.h"
#include "ui/settings.h"

namespace ui {
namespace {

// Checks the toolkit rules that can be tested without a device: how a label is fitted to its
// button, which key codes press a button, which clicks hit a rectangle, and how numbers and dates
// are judged. Several tests walk a table of cases and print the failing input. The layout tests
// instead build a Layout and work through pointers to its buttons, so that object must stay in
// place until the test ends. Text is measured throughout at eight pixels a character.
TEST(FitButton, CutsLabelsAndCentresThem) {
  struct Case {
    int x1, y1, x2, y2;
    std::string label;
    std::string fitted;
    int offset;
  } cases[] = {
      {50, 245, 191, 269, "View manual", "View manual", 18},      // 141 wide: fits
      {418, 230, 509, 254, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJ", 0},  // 16 chars on 91: keeps 10
      {370, 305, 489, 324, "Add", "Add", 39},
      {418, 230, 509, 254, "Cancel", "Cancel", 13},
      {0, 0, 10, 10, "Hello", "", 0},  // nothing fits a 10-pixel button
      {0, 0, 29, 10, "ab", "ab", 0},   // (29 - 16 - 8) div 2 - 4 is negative
      {0, 0, 24, 10, "ab", "a", 0},    // 16 > 24 - 10: one character is cut
  };
  // A label keeps the characters that go into x2 - x1 - 10 pixels: 91 - 10 = 81 leaves room for
  // 10. The offset is (width - 8 * length - 8) div 2 - 4, but at least 0. For "Add" that is (119 -
  // 24 - 8) div 2 = 43, less 4, giving 39.
  for (const Case& c : cases) {
    Button b = MakeButton(c.x1, c.y1, c.x2, c.y2, c.label);
    EXPECT_EQ(b.label, c.fitted) << c.label;
    EXPECT_EQ(b.text_offset, c.offset) << c.label;
    EXPECT_FALSE(b.down);
  }
}

TEST(FitButton, ClampsTheRectangleToTheScreen) {
  Button b = MakeButton(-5, -1, 700, 500, "Ok");
  EXPECT_EQ(b.rect(), (Rect{0, 0, 639, 479}));
  // An out of range end goes to its own side of the screen, not to the nearest edge: x1 = 700
  // becomes 0 and x2 = -3 becomes 639. Clamping to the nearest edge would leave the corners
  // swapped.
  Button c = MakeButton(700, 480, -3, -2, "Ok");  // out of range low ends too
  EXPECT_EQ(c.rect(), (Rect{0, 0, 639, 479}));
  // 479 is the last row of the screen, so it is still in range and stays as given.
  Button d = MakeButton(10, 20, 100, 479, "Ok");
  EXPECT_EQ(d.rect(), (Rect{10, 20, 100, 479}));
}

// Small letters, blanks and control characters before the first capital are passed over, and 0
// means that the label has no capital. The capital may stand anywhere, which lets "eXit" use X and
// leave E to another button.
TEST(HotLetter, IsTheFirstCapital) {
  EXPECT_EQ(HotLetter("picK lists"), 'K');
  EXPECT_EQ(HotLetter("Add"), 'A');
  EXPECT_EQ(HotLetter("eXit"), 'X');
  EXPECT_EQ(HotLetter("ok"), 0);
  EXPECT_EQ(HotLetter("\x11\x11"), 0);
  EXPECT_EQ(HotLetter("\x1e edit Rec"), 'R');
}

TEST(Layout, MainScreenButtonsAnswerTheirKeys) {
  Layout layout = LayoutScreens();
  MainScreenLayout& m = layout.main;
  // Codes listed after a letter are extra keys for the same button; the two arrow buttons have no
  // letter here. A new main screen button needs a row, or its clashes with the others go unseen by
  // this test.
  const std::map<const Button*, std::vector<KeyCode>> keys = {
      {&m.dos, {'O'}},
      {&m.help, {'H', keycode::kF1}},
      {&m.add, {'A'}},
      {&m.mod, {'M'}},
      {&m.get, {'G'}},
      {&m.previous, {keycode::kLeft}},
      {&m.join, {'J'}},
      {&m.paste, {'P'}},
      {&m.file, {'F'}},
      {&m.del, {'D', keycode::kDel}},
      {&m.list, {'L', keycode::kEsc}},
      {&m.search, {'S'}},
      {&m.next, {keycode::kRight}},
      {&m.brk, {'B'}},
      {&m.exec, {'E', keycode::kF4}},
      {&m.exit, {'X'}},
  };
  // Every key presses exactly the one button it belongs to.
  for (const auto& [button, codes] : keys) {
    for (KeyCode code : codes) {
      for (const auto& [other, unused] : keys) {
        // Comparing with other == button tests both directions at once: the owner has to answer
        // the code and the other buttons have to refuse it.
        EXPECT_EQ(AnswersTo(*other, code), other == button)
            << "key " << int(code) << " on " << other->label;
      }
    }
  }
}

TEST(Layout, EveryLabelFitsAndStandardSetsAreComplete) {
  Layout layout = LayoutScreens();
  // Indexed by set number, 0 to 10. Set 0 has no buttons, so the inner loop does nothing for it.
  const std::size_t sizes[] = {0, 3, 5, 5, 5, 2, 5, 3, 2, 2, 2};
  for (int set = 0; set <= 10; ++set) {
    auto buttons = StandardButtons(layout, set);
    // A wrong size ends the test here, so back() and front() below are not reached with an
    // unexpectedly empty set.
    ASSERT_EQ(buttons.size(), sizes[set]) << set;
    for (Button* b : buttons) {
      EXPECT_FALSE(b->label.empty()) << set;
      // The same limit that fitting uses, so a label given to a button without being cut to size
      // would show up here.
      EXPECT_LE(8 * static_cast<int>(b->label.size()), b->x2 - b->x1 - 10) << b->label;
    }
  }
  EXPECT_EQ(StandardButtons(layout, 1).back()->label, "Cancel");
  EXPECT_EQ(StandardButtons(layout, 3).front()->label, "\x11Run");
  // Help topics keep their whole labels.
  EXPECT_EQ(layout.dialogs.help.main_topics[3].label, "\x11\x11 (\x1b)");
  EXPECT_EQ(layout.dialogs.help.list_topics[17].label, "?");
  EXPECT_EQ(layout.dialogs.help.main_topics[14].rect(), (Rect{215, 215, 294, 234}));
}

// The buttons one screen or dialog shows together: none overlaps another and no key presses
// two of them.
TEST(Layout, ButtonsShownTogetherNeitherOverlapNorShareAKey) {
  Layout layout = LayoutScreens();
  MainScreenLayout& m = layout.main;
  DialogButtons& d = layout.dialogs;
  // The group is taken by value, so the caller's list stays as it was and only the returned copy
  // grows.
  auto with = [](std::vector<Button*> group, auto more) {
    for (Button* b : more) group.push_back(b);
    return group;
  };
  std::vector<Button*> main_screen = {&m.dos, &m.help};
  std::vector<Button*> get = {&d.get.help, &d.get.cancel};
  for (int i = 0; i < 7; ++i) get.push_back(&d.get.choices[i]);  // the Get panel's seven
  std::vector<Button*> help_main = {&d.help.view_manual, &d.help.cancel};
  // Copied while help_main holds just the two shared buttons. After the next line it would also
  // hold the main topics, which are not shown together with the list topics.
  std::vector<Button*> help_list = help_main;
  for (Button& b : d.help.main_topics) help_main.push_back(&b);
  for (Button& b : d.help.list_topics) help_list.push_back(&b);
  // The lists are copied into groups at this point, so get, help_main and help_list must be filled
  // before it.
  const std::vector<std::vector<Button*>> groups = {
      with(main_screen, MainCommandButtons(layout)),
      with({}, ListCommandButtons(layout)),
      {&d.program_check.run, &d.program_check.edit, &d.program_check.check, &d.program_check.locate,
       &d.program_check.accept},
      {&d.question.yes, &d.question.no, &d.question.cancel},
      {&d.listing.item, &d.listing.full, &d.listing.make, &d.listing.view, &d.listing.print,
       &d.listing.erase, &d.listing.cancel},
      StandardButtons(layout, 4),
      StandardButtons(layout, 5),
      StandardButtons(layout, 6),
      StandardButtons(layout, 7),
      StandardButtons(layout, 8),
      StandardButtons(layout, 9),
      StandardButtons(layout, 10),
      {&d.search_menu.get, &d.search_menu.search, &d.search_menu.replace, &d.search_menu.cancel},
      {&d.replace.edit, &d.replace.ok, &d.replace.cancel},
      {&d.replace.confirm_u, &d.replace.confirm_s, &d.replace.confirm_c},
      {&d.paste_checklist.edit_rec, &d.paste_checklist.edit_cmd, &d.paste_checklist.select_all,
       &d.paste_checklist.unselect_all, &d.paste_checklist.accept},
      {&d.keyword_search.pick_lists, &d.keyword_search.recall, &d.keyword_search.keywords,
       &d.keyword_search.search, &d.keyword_search.cancel},
      {&d.pick_select.help, &d.pick_select.key, &d.pick_select.topic, &d.pick_select.both,
       &d.pick_select.global, &d.pick_select.cancel},
      {&d.pick_viewer.find, &d.pick_viewer.up, &d.pick_viewer.down, &d.pick_viewer.help,
       &d.pick_viewer.ok},
      {&d.pick_viewer2.left, &d.pick_viewer2.right, &d.pick_viewer2.ok},
      get,
      help_main,
      help_list,
  };
  // Both ends belong to a button, so sharing one edge line already counts as overlap. Neighbours
  // ending at x = 489 and starting at x = 490 do not overlap, since 490 <= 489 is false.
  auto overlap = [](const Button& a, const Button& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
  };
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& group = groups[g];
    for (std::size_t i = 0; i < group.size(); ++i) {
      // Starting at i + 1 tests each pair once and keeps a button from being compared with itself.
      for (std::size_t j = i + 1; j < group.size(); ++j) {
        EXPECT_FALSE(overlap(*group[i], *group[j]))
            << "group " << g << ": " << group[i]->label << " / " << group[j]->label;
      }
    }
    // The counter is an int because an eight-bit one would wrap to 0 after 255 and the loop would
    // not end. Code 0 is left out; it is what HotLetter gives for a label without a capital.
    for (int code = 1; code < 256; ++code) {
      int answering = 0;
      for (const Button* b : group) answering += AnswersTo(*b, static_cast<KeyCode>(code));
      EXPECT_LE(answering, 1) << "group " << g << ", key " << code;
    }
  }
}

TEST(Layout, GetColumnAndHelpTopicsAnswerTheirKeys) {
  Layout layout = LayoutScreens();
  DialogButtons& d = layout.dialogs;
  for (int i = 0; i < 8; ++i) {  // 120 x 20 at 20-pixel steps under "Help"
    // The rows touch without overlapping: choice 0 covers 105 to 124 and choice 1 starts at 125;
    // choice 7 ends at 264. The casts are needed because braces do not allow narrowing from int.
    EXPECT_EQ(d.get.choices[i].rect(), (Rect{490, static_cast<int16_t>(105 + 20 * i), 609,
                                             static_cast<int16_t>(124 + 20 * i)}));
  }
  auto& main_topics = d.help.main_topics;
  auto& list_topics = d.help.list_topics;
  EXPECT_TRUE(AnswersTo(main_topics[3], keycode::kLeft));
  EXPECT_TRUE(AnswersTo(main_topics[10], keycode::kRight));
  EXPECT_TRUE(AnswersTo(main_topics[16], 'T'));  // "ediTing"
  EXPECT_TRUE(AnswersTo(list_topics[8], 'I'));   // "In/eXcl"
  // This topic answers two letters, while HotLetter yields only the first capital of a label, so X
  // needs a key of its own.
  EXPECT_TRUE(AnswersTo(list_topics[8], 'X'));
  EXPECT_TRUE(AnswersTo(list_topics[17], '?'));
  EXPECT_TRUE(AnswersTo(d.help.cancel, keycode::kEsc));
}

TEST(KeyCode, FoldsCaseAndExtendedKeys) {
  struct Case {
    input::Key key;
    KeyCode code;
  } cases[] = {
      {{'a', 30}, 'A'}, {{'z', 44}, 'Z'}, {{'A', 30}, 'A'}, {{'{', 26}, '{'},
      {{130, 0}, 130},  {{13, 28}, 13},   {{27, 1}, 27},    {{0, 83}, 211},  // Del
      {{0, 15}, 143},   {{0, 59}, 187},   {{0, 72}, 200},   {{0, 81}, 209},
      {{0, 200}, 72},  // scan code + 128 wraps modulo 256
  };
  // A character other than 0 decides the code and the scan code is then ignored; only a to z are
  // folded, so '{', the character after 'z', stays. With character 0 the code is scan + 128 modulo
  // 256: Del gives 83 + 128 = 211, and 200 + 128 = 328 wraps to 72.
  for (const Case& c : cases) {
    EXPECT_EQ(ToKeyCode(c.key), c.code) << int(c.key.ch) << "/" << int(c.key.scan);
  }
}

TEST(ClickInside, TestsTheRectangleShiftedUpAndLeft) {
  const Rect r{100, 100, 200, 150};
  struct Case {
    int x, y, count;
    bool hit;
  } cases[] = {
      {99, 99, 1, true},     // one pixel left of and above the corner
      {199, 149, 1, true},   // one pixel inside the right and bottom edges
      {200, 120, 1, false},  // on the right edge line
      {150, 150, 1, false},  // on the bottom edge line
      {98, 120, 1, false},  {150, 98, 1, false}, {150, 120, 0, false},  // no press
      {150, 120, 2, true},
  };
  // For this rectangle a hit needs x from 99 to 199 and y from 99 to 149, both ends included,
  // which is each side moved by one pixel. The press count only has to be above 0, so two presses
  // hit like one.
  for (const Case& c : cases) {
    MouseState m;
    m.press_x = static_cast<int16_t>(c.x);
    m.press_y = static_cast<int16_t>(c.y);
    m.press_count = static_cast<int16_t>(c.count);
    EXPECT_EQ(ClickInside(m, r), c.hit) << c.x << "," << c.y;
  }
}

TEST(CheckNumber, ReadsDigitsWithLeadingBlanks) {
  struct Case {
    std::string text;
    int maximum;
    bool valid;
    int value;
  } cases[] = {
      {"", 31, true, 0},          {"   ", 31, true, 0},
      {" 7", 31, true, 7},        {"31", 31, true, 31},
      {"32", 31, false, 32},      {"1 2", 31, false, 0},
      {"-1", 31, false, 0},       {"+1", 31, false, 0},
      {"12a", 999, false, 0},     {"32767", 32767, true, 32767},
      {"32768", 32767, false, 0}, {"000012", 32767, false, 0},
      {"40000", 32767, false, 0}, {"02000", 32767, true, 2000},
  };
  // Empty or blank text counts as a valid 0. Signs, letters and blanks between digits are refused.
  // Length matters as well as value: "02000" passes with five characters, while "000012" is
  // refused although it would be 12.
  for (const Case& c : cases) {
    const NumberCheck n = CheckNumber(c.text, c.maximum);
    EXPECT_EQ(n.valid, c.valid) << "'" << c.text << "'";
    // The value is compared only for valid text, so the value column of a refused row, such as 32
    // for "32", is not tested.
    if (c.valid) {
      EXPECT_EQ(n.value, c.value) << "'" << c.text << "'";
    }
  }
}

TEST(CheckDate, KnowsTheMonthLengths) {
  struct Case {
    std::string month, day;
    bool valid;
  } cases[] = {
      {"", "", true},     {"0", "0", true},    {"0", "5", false},  {"1", "0", false},
      {"1", "31", true},  {"2", "29", true},   {"2", "30", false}, {"4", "30", true},
      {"4", "31", false}, {"12", "31", true},  {"13", "1", false}, {"6", "32", false},
      {" 9", "30", true}, {"11", "31", false}, {"x", "1", false},
  };
  // Month and day must be given together or both be empty or 0; one without the other is refused.
  // No year is passed, so February 29 is accepted every time. A leading blank is allowed, as in
  // CheckNumber.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDate(c.month, c.day), c.valid) << c.month << "/" << c.day;
  }
}

TEST(Settings, GiveTheColourRolesAndStyle) {
  config::Settings s;
  s.BasicBackGround = 4;
  s.MessageColor = 13;
  s.BeepLength = 55;
  s.ButtonBounceDelay = 0;
  s.SetInsertModeTo = false;
  const Colours c = ColoursFromSettings(s);
  EXPECT_EQ(c.BasicBackGround, 4);
  EXPECT_EQ(c.MessageColor, 13);
  // Not set above, so this is the default carried over, as is the beep frequency of 1500 below.
  EXPECT_EQ(c.DarkBorderEdge, 0);
  const Style style = StyleFromSettings(s);
  EXPECT_EQ(style.BeepLength, 55);
  EXPECT_EQ(style.BeepFrequency, 1500);
  // 0 is a real setting and has to arrive as 0, not be taken for a missing value and replaced by
  // the default.
  EXPECT_EQ(style.ButtonBounceDelay, 0);
  EXPECT_FALSE(style.SetInsertModeTo);
}

}  // namespace
}  // namespace ui
