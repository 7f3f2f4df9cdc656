// Every rectangle and button of the program's screens and dialogs, laid out once.
#include "ui/layout.h"

#include <string>

namespace ui {
namespace {

namespace kc = keycode;

// Brace initialization refuses to narrow int to int16_t, hence the casts. Corners are inclusive:
// 370 to 489 is a button 120 pixels wide.
Rect R(int x1, int y1, int x2, int y2) {
  return {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
          static_cast<int16_t>(y2)};
}
Panel Raised(int x1, int y1, int x2, int y2) {
  return {R(x1, y1, x2, y2), false};
}
Panel Sunken(int x1, int y1, int x2, int y2) {
  return {R(x1, y1, x2, y2), true};
}
// A set of 1 to 10 names a case in StandardButtons; the default 0 makes a plain box, for which
// that function returns nothing.
Box B(int x1, int y1, int x2, int y2, int set = 0) {
  return {R(x1, y1, x2, y2), static_cast<int16_t>(set)};
}
Button Btn(int x1, int y1, int x2, int y2, std::string_view label, KeyCode k1 = 0, KeyCode k2 = 0) {
  return MakeButton(x1, y1, x2, y2, label, k1, k2);
}

// Glyphs used in labels.
constexpr char kTriangleRight = '\x10', kTriangleLeft = '\x11', kTriangleUp = '\x1e',
               kTriangleDown = '\x1f', kArrowRight = '\x1a', kArrowLeft = '\x1b';
// The braces pick the initializer-list constructor, so each string is its glyph twice, two
// characters long.
const std::string kPrevious = {kTriangleLeft, kTriangleLeft};
const std::string kNext = {kTriangleRight, kTriangleRight};

void LayoutMain(MainScreenLayout& m) {
  m.title = Raised(20, 20, 275, 50);
  m.item_counter = Raised(287, 20, 457, 50);
  m.tools = Raised(469, 20, 620, 50);
  m.record = Raised(20, 70, 620, 290);
  m.joins = Raised(20, 300, 350, 420);
  m.status = Raised(20, 430, 350, 450);
  m.commands = Raised(360, 300, 620, 450);
  m.button_area = R(370, 305, 607, 444);

  m.dos = Btn(483, 26, 545, 43, "dOs");
  m.help = Btn(546, 26, 608, 43, "Help");

  // Seven rows with a step of 20: row r spans 305 + 20r to 324 + 20r, so Add ends at 324, Mod
  // starts at 325 and File ends at 444. The right column uses the same rows.
  m.add = Btn(370, 305, 489, 324, "Add");
  m.mod = Btn(370, 325, 489, 344, "Mod");
  m.get = Btn(370, 345, 489, 364, "Get");
  m.previous = Btn(370, 365, 489, 384, kPrevious, kc::kLeft);
  m.join = Btn(370, 385, 489, 404, "Join");
  m.paste = Btn(370, 405, 489, 424, "Paste");
  m.file = Btn(370, 425, 489, 444, "File");

  m.del = Btn(490, 305, 609, 324, "Del", kc::kDel);
  m.list = Btn(490, 325, 609, 344, "List", kc::kEsc);
  m.search = Btn(490, 345, 609, 364, "Search");
  m.next = Btn(490, 365, 609, 384, kNext, kc::kRight);
  m.brk = Btn(490, 385, 609, 404, "Break");
  m.exec = Btn(490, 405, 609, 424, "Exec", kc::kF4);
  m.exit = Btn(490, 425, 609, 444, "eXit");
}

void LayoutList(ListScreenLayout& l) {
  l.list = Raised(20, 70, 620, 450);
  l.command_column = Raised(480, 95, 608, 403);
  l.slider_track = Raised(441, 99, 445, 402);
  l.page_box = Raised(480, 416, 608, 436);
  l.status = Raised(40, 412, 424, 442);

  // Row r spans 99 + 20r to 118 + 20r. Row 12, Find recs, therefore covers 339 to 358, and the
  // paging buttons start at 359, where row 13 would be.
  auto column = [](int row, std::string_view label) {
    return Btn(484, 99 + 20 * row, 603, 118 + 20 * row, label);
  };
  l.sort = column(0, "Sort");
  l.select = column(1, "seLect");
  l.include = column(2, "Include");
  l.exclude = column(3, "eXclude");
  l.redate = column(4, "Redate");
  l.del = column(5, "Delete");
  l.export_ = column(6, "Export");
  l.trans = column(7, "Trans");
  l.paste = column(8, "Paste");
  l.buffer = column(9, "Buffer");
  l.copy_up = column(10, "Copy up");
  l.pick_lists = column(11, "picKlists");
  l.find_recs = column(12, "Find recs");
  l.page_up = Btn(484, 359, 528, 378, std::string(1, kTriangleUp), kc::kPgUp);
  l.go = Btn(529, 359, 603, 378, "Go..");
  l.page_down = Btn(484, 379, 528, 398, std::string(1, kTriangleDown), kc::kPgDn);
  l.main = Btn(529, 379, 603, 398, "Main", kc::kEsc);

  // Eleven pixels wide over a track of five, the thumb sticks out three on either side (438
  // against 441, 448 against 445). It starts one pixel below the track's top.
  l.slider_thumb = Btn(438, 100, 448, 116, "");
  // Must keep the corners of l.status, the panel it is drawn over, or parts of that panel would
  // show around it.
  l.join = Btn(40, 412, 424, 442, "Join");
  const std::string small_labels[5] = {"<", "\xf0", "\xe4", "#", "U"};
  for (int i = 0; i < 5; ++i) {
    // Mode button i stands beside row i + 2 of the command column: i = 0 gives 139 to 158, level
    // with Include, and i = 4 gives 219 to 238, level with Export.
    l.select_mode[i] = Btn(456, 139 + 20 * i, 478, 158 + 20 * i, small_labels[i]);
  }
}

void LayoutPanels(OtherPanels& p) {
  p.pick_viewer_words = Sunken(218, 80, 473, 280);
  p.pick_viewer_lists = Sunken(40, 80, 198, 280);
  p.search_options = Sunken(40, 80, 609, 150);
  p.search_keywords = Sunken(218, 165, 479, 345);
  p.replace_texts = Sunken(38, 80, 602, 170);
  p.replace_confirm = Sunken(227, 80, 339, 128);
  p.supp = Raised(349, 80, 608, 128);
}

// The last argument ties a box to its case in StandardButtons. Those buttons have absolute
// positions of their own in LayoutDialogs, so a box and its set must be moved together: the sort
// box (24, 85)-(418, 225) holds Sort at (308, 165)-(399, 189).
void LayoutBoxes(Boxes& b) {
  b.question = B(104, 140, 544, 270, 1);
  b.listing_menu = B(104, 140, 544, 270, 2);
  b.program_check = B(55, 165, 583, 265, 3);
  b.file_menu = B(104, 140, 544, 270, 4);
  b.export_ = B(64, 110, 420, 390, 5);
  b.compile_pick_lists = B(64, 225, 420, 386, 6);
  b.transfer = B(24, 185, 418, 325, 7);
  b.sort = B(24, 85, 418, 225, 8);
  b.delete_selected = B(24, 185, 418, 275, 9);
  b.paste = B(24, 245, 418, 335, 10);
  // A plain box is known by its index alone. Entries 1 and 2 are equal but both must stay:
  // removing one would renumber those that follow, and the array would still compile, with a
  // default Box at the end.
  b.plain = {
      B(104, 140, 544, 270), B(20, 70, 620, 290),   B(20, 70, 620, 290),   B(224, 305, 418, 395),
      B(30, 80, 480, 280),   B(30, 80, 480, 260),   B(30, 80, 610, 280),   B(214, 90, 592, 202),
      B(40, 90, 200, 210),   B(74, 330, 299, 380),  B(64, 90, 420, 271),   B(34, 164, 298, 214),
      B(25, 280, 473, 380),  B(34, 239, 306, 289),  B(180, 275, 405, 325), B(24, 145, 418, 200),
      B(228, 110, 463, 239), B(253, 155, 524, 220), B(263, 190, 455, 273)};
}

void LayoutHelpTopics(std::array<Button, 18>& topics, const std::array<std::string, 18>& labels) {
  for (int i = 0; i < 14; ++i) {
    // The first 14 fill two columns downwards. Topic 9 has column 1 and row 2, giving x1 = 121 and
    // y1 = 135, thus (121, 135)-(191, 154).
    const int column = i / 7, row = i % 7;
    const int x1 = 50 + 71 * column, y1 = 95 + 20 * row;
    topics[i] = Btn(x1, y1, x1 + 70, y1 + 19, labels[i]);
  }
  // The last four run along y = 215, level with row 6 of the columns, 80 pixels wide with gaps of
  // 20; topic 17 starts at 515.
  for (int i = 0; i < 4; ++i) {
    const int x1 = 215 + 100 * i;
    topics[14 + i] = Btn(x1, 215, x1 + 79, 234, labels[14 + i]);
  }
}

// Buttons are assigned by position. The order inside each pair of braces has to follow the member
// order of the struct in DialogButtons: swapping two entries of one struct compiles, yet gives
// each member the other's button.
void LayoutDialogs(DialogButtons& d) {
  // The string must come first in the sum: a char plus a literal would be pointer arithmetic, not
  // joined text.
  d.program_check = {Btn(425, 175, 475, 195, std::string(1, kTriangleLeft) + "Run"),
                     Btn(491, 175, 574, 195, "Edit"), Btn(491, 196, 574, 216, "Check"),
                     Btn(491, 217, 574, 237, "Locate"), Btn(491, 238, 574, 258, "Accept")};
  d.question = {Btn(169, 230, 260, 254, "Yes"), Btn(261, 230, 352, 254, "No"),
                Btn(388, 230, 479, 254, "Cancel")};
  // Item and Full come first because the struct declares them first, though StandardButtons leaves
  // them out of set 2.
  d.listing = {Btn(270, 183, 361, 207, "Item"),  Btn(270, 208, 361, 232, "Full"),
               Btn(139, 155, 230, 179, "Make"),  Btn(139, 180, 230, 204, "View"),
               Btn(139, 205, 230, 229, "Print"), Btn(139, 230, 230, 254, "Erase"),
               Btn(418, 230, 509, 254, "Cancel")};
  d.file_menu = {Btn(139, 155, 230, 179, "Next"), Btn(139, 180, 230, 204, "Backup"),
                 Btn(139, 205, 230, 229, "Text"), Btn(139, 230, 230, 254, "Erase"),
                 Btn(418, 230, 509, 254, "Cancel")};
  d.sort = {Btn(308, 165, 399, 189, "Sort"), Btn(308, 190, 399, 214, "Cancel")};
  d.delete_selected = {Btn(308, 215, 399, 239, "Delete"), Btn(308, 240, 399, 264, "Cancel")};
  d.export_ = {Btn(310, 325, 401, 349, "Export"), Btn(310, 350, 401, 374, "Cancel")};
  d.transfer = {Btn(316, 240, 407, 264, "Edit"), Btn(316, 265, 407, 289, "Transfer"),
                Btn(316, 290, 407, 314, "Cancel")};
  d.paste = {Btn(308, 270, 399, 294, "Paste"), Btn(308, 295, 399, 319, "Cancel")};
  d.compile_pick_lists = {Btn(84, 275, 175, 299, "Key"), Btn(84, 300, 175, 324, "Topic"),
                          Btn(84, 325, 175, 349, "Both"), Btn(84, 350, 175, 374, "Global"),
                          Btn(305, 350, 396, 374, "Cancel")};
  d.search_menu = {Btn(255, 140, 374, 159, "Get"), Btn(255, 160, 374, 179, "Search"),
                   Btn(255, 180, 374, 199, "Replace"), Btn(255, 200, 374, 219, "Cancel")};
  // The first three stand at the right of the screen; U, S and C are 15 pixels high and fit inside
  // the replace_confirm panel, from y = 82 to 126 within 80 to 128.
  d.replace = {Btn(484, 190, 603, 209, "Edit"),   Btn(484, 210, 603, 229, "Ok"),
               Btn(484, 230, 603, 249, "Cancel"), Btn(229, 82, 263, 96, "U"),
               Btn(229, 97, 263, 111, "S"),       Btn(229, 112, 263, 126, "C", kc::kEsc)};
  d.paste_checklist = {Btn(491, 292, 585, 311, std::string(1, kTriangleUp) + " edit Rec"),
                       Btn(491, 312, 585, 331, std::string(1, kTriangleLeft) + " edit Cmd"),
                       Btn(491, 332, 585, 351, "Select all"), Btn(491, 352, 585, 371, "Unslct all"),
                       Btn(491, 372, 585, 391, "Accept")};
  d.keyword_search = {Btn(490, 165, 609, 184, "picK lists"), Btn(490, 185, 609, 204, "Recall"),
                      Btn(490, 205, 609, 224, "keyWords"), Btn(490, 225, 609, 244, "Search"),
                      Btn(490, 245, 609, 264, "Cancel")};
  d.pick_select = {Btn(370, 118, 457, 137, "Help"),   Btn(370, 165, 457, 184, "Key"),
                   Btn(370, 185, 457, 204, "Topic"),  Btn(370, 205, 457, 224, "Both"),
                   Btn(370, 225, 457, 244, "Global"), Btn(370, 245, 457, 264, "Cancel")};
  d.pick_viewer = {Btn(234, 256, 288, 272, "Find"),
                   Btn(289, 256, 316, 272, std::string(1, kTriangleUp), kc::kPgUp),
                   Btn(317, 256, 344, 272, std::string(1, kTriangleDown), kc::kPgDn),
                   Btn(345, 256, 399, 272, "Help"), Btn(400, 256, 456, 272, "Ok", kc::kEsc)};
  d.pick_viewer2 = {Btn(263, 215, 318, 231, std::string(1, kTriangleLeft), kc::kLeft),
                    Btn(319, 215, 374, 231, std::string(1, kTriangleRight), kc::kRight),
                    Btn(375, 215, 430, 231, "Ok", kc::kEsc)};
  d.keyword_viewer_ok = Btn(135, 256, 183, 272, "ok");

  d.get.help = Btn(490, 85, 609, 104, "Help");
  d.get.cancel = Btn(490, 257, 609, 276, "Cancel");
  // The column under "Help" goes on in 20-pixel steps. The panel uses the first seven; the
  // eighth, (490, 245)-(609, 264), would run into "Cancel" and is left undrawn.
  for (int i = 0; i < 8; ++i) {
    d.get.choices[i] = Btn(490, 105 + 20 * i, 609, 124 + 20 * i, "");
  }

  d.help.view_manual = Btn(50, 245, 191, 269, "View manual");
  d.help.cancel = Btn(515, 245, 594, 269, "Cancel");
  // Gives the double triangle followed by a single arrow in brackets, the sign for the cursor key
  // that extra_keys adds below.
  const std::string help_previous = kPrevious + " (" + kArrowLeft + ")";
  const std::string help_next = kNext + " (" + kArrowRight + ")";
  // The order is position: topics 0 to 13 match the two button columns of the MAIN screen, Add to
  // File and Del to eXit. The extra_keys lines below use these indexes, 3 and 10 for the arrows,
  // so they must follow any reordering.
  LayoutHelpTopics(d.help.main_topics, {"Add", "Mod", "Get", help_previous, "Join", "Paste", "File",
                                        "Del", "List", "Search", help_next, "Break", "Exec", "eXit",
                                        "dOs", "screeN", "ediTing", "Intro"});
  LayoutHelpTopics(d.help.list_topics, {"Sort", "Buffer", "copy Up", "picK", "Find", "Go..",
                                        "Jumping", "seLect", "In/eXcl", "Redate", "Delete",
                                        "Export", "Trans", "Paste", "dOs", "screeN", "Quit", "?"});
  // Topic keys besides the hot letters: the arrows' cursor keys, X for "In/eXcl", "?" itself.
  d.help.main_topics[3].extra_keys = {kc::kLeft, kc::kNone};
  d.help.main_topics[10].extra_keys = {kc::kRight, kc::kNone};
  // Capital X, because ToKeyCode turns typed letters into capitals.
  d.help.list_topics[8].extra_keys = {'X', kc::kNone};
  d.help.list_topics[17].extra_keys = {'?', kc::kNone};
}

}  // namespace

// The five helpers fill separate parts and read nothing from each other, so their order is free.
Layout LayoutScreens() {
  Layout layout;
  LayoutMain(layout.main);
  LayoutList(layout.list);
  LayoutPanels(layout.panels);
  LayoutBoxes(layout.boxes);
  LayoutDialogs(layout.dialogs);
  return layout;
}

// The pointers lead into the caller's Layout, not to copies, so a label changed through them
// changes there, and they stay good only as long as that object lives.
std::vector<Button*> StandardButtons(Layout& layout, int set) {
  DialogButtons& d = layout.dialogs;
  switch (set) {
    case 1:
      return {&d.question.yes, &d.question.no, &d.question.cancel};
    case 2:
      return {&d.listing.make, &d.listing.view, &d.listing.print, &d.listing.erase,
              &d.listing.cancel};
    case 3:
      return {&d.program_check.run, &d.program_check.edit, &d.program_check.check,
              &d.program_check.locate, &d.program_check.accept};
    case 4:
      return {&d.file_menu.next, &d.file_menu.backup, &d.file_menu.text, &d.file_menu.erase,
              &d.file_menu.cancel};
    case 5:
      return {&d.export_.export_, &d.export_.cancel};
    case 6:
      return {&d.compile_pick_lists.key, &d.compile_pick_lists.topic, &d.compile_pick_lists.both,
              &d.compile_pick_lists.global, &d.compile_pick_lists.cancel};
    case 7:
      return {&d.transfer.edit, &d.transfer.transfer, &d.transfer.cancel};
    case 8:
      return {&d.sort.sort, &d.sort.cancel};
    case 9:
      return {&d.delete_selected.del, &d.delete_selected.cancel};
    case 10:
      return {&d.paste.paste, &d.paste.cancel};
    default:
      // Plain boxes have set 0 and end up here, so a loop over the result simply does nothing.
      return {};
  }
}

std::array<Button*, 14> MainCommandButtons(Layout& layout) {
  MainScreenLayout& m = layout.main;
  return {&m.add, &m.mod,  &m.get,    &m.previous, &m.join, &m.paste, &m.file,
          &m.del, &m.list, &m.search, &m.next,     &m.brk,  &m.exec,  &m.exit};
}

// After the thirteen single rows the buttons go in pairs, left then right: Up and Go.., then Down
// and Main.
std::array<Button*, 17> ListCommandButtons(Layout& layout) {
  ListScreenLayout& l = layout.list;
  return {&l.sort,      &l.select,  &l.include, &l.exclude,   &l.redate,  &l.del,
          &l.export_,   &l.trans,   &l.paste,   &l.buffer,    &l.copy_up, &l.pick_lists,
          &l.find_recs, &l.page_up, &l.go,      &l.page_down, &l.main};
}

}  // namespace ui
