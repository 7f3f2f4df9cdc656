// The fixed geometry of every screen, panel, box and button of the database program and the
// settings editor. Computed once at start-up by LayoutScreens, before the screen opens, and
// never changed afterwards except for labels that dialogs set at run time.
#pragma once

#include <array>
#include <vector>

#include "ui/button.h"
#include "ui/geometry.h"

namespace ui {

struct MainScreenLayout {
  Panel title, item_counter, tools, record, joins, status, commands;
  Rect button_area;  // the command panel's button face, split by a black line
  // Title text at (36, 31); "Item        /" at (299, 31); the item number right-aligned in
  // 5 cells at (347, 31) and the count at (403, 31).
  Button dos, help;                                   // tools panel
  Button add, mod, get, previous, join, paste, file;  // left column
  Button del, list, search, next, brk, exec, exit;    // right column ("Break", "eXit")

  // Areas that are cleared and drawn into without a panel of their own.
  Rect item_number{347, 30, 387, 40};           // the item number's cells
  Rect item_count{403, 30, 443, 40};            // the count's cells
  Rect clipboard_strip{20, 51, 620, 69};        // the line editor's clipboard under the top panels
  Rect below_top_panels{20, 70, 620, 450};      // what a partial redraw clears
  Rect status_message{21, 431, 349, 449};       // the status line inset by one pixel
  Rect record_shadow_right{621, 70, 626, 296};  // where a closed box left its drop shadow
  Rect record_shadow_below{20, 291, 626, 296};
};

struct ListScreenLayout {
  Panel list, command_column, slider_track, page_box, status;
  Button sort, select, include, exclude, redate, del, export_, trans, paste, buffer, copy_up,
      pick_lists, find_recs, page_up, go, page_down, main;
  Button slider_thumb;  // no label
  Button join;          // drawn over the LIST status panel while a join is being chosen
  // The select-mode column: "<", character 240, character 228, "#", "U".
  std::array<Button, 5> select_mode;
};

// Panels other screens draw inside the record area.
struct OtherPanels {
  Panel pick_viewer_words;  // (218, 80)-(473, 280), sunken
  Panel pick_viewer_lists;  // (40, 80)-(198, 280), sunken
  Panel search_options;     // (40, 80)-(609, 150), sunken: the option labels need the width
  Panel search_keywords;    // (218, 165)-(479, 345), sunken: eight fields one under the other
  Panel replace_texts;      // (38, 80)-(602, 170), sunken
  Panel replace_confirm;    // (227, 80)-(339, 128), sunken
  Panel supp;               // (349, 80)-(608, 128), raised: the Supp lines of the record panel
};

// Boxes with a standard button set; plain boxes are listed in `plain`.
struct Boxes {
  Box question;            // set 1: Yes, No, Cancel
  Box listing_menu;        // set 2
  Box program_check;       // set 3
  Box file_menu;           // set 4
  Box export_;             // set 5
  Box compile_pick_lists;  // set 6
  Box transfer;            // set 7
  Box sort;                // set 8
  Box delete_selected;     // set 9
  Box paste;               // set 10
  // Plain boxes (set 0), in this order:
  //  0 (104,140)-(544,270)   1 (20,70)-(620,290)    2 (20,70)-(620,290)   3 (224,305)-(418,395)
  //  4 (30,80)-(480,280)     5 (30,80)-(480,260)    6 (30,80)-(610,280)   7 (214,90)-(592,202)
  //  8 (40,90)-(200,210)     9 (74,330)-(299,380)  10 (64,90)-(420,271)  11 (34,164)-(298,214)
  // 12 (25,280)-(473,380)   13 (34,239)-(306,289)  14 (180,275)-(405,325) 15 (24,145)-(418,200)
  // 16 (228,110)-(463,239)  17 (253,155)-(524,220) 18 (263,190)-(455,273)
  std::array<Box, 19> plain;
};

struct DialogButtons {
  struct {
    Button run, edit, check, locate, accept;
  } program_check;  // set 3
  struct {
    Button yes, no, cancel;
  } question;  // set 1
  struct {
    Button item, full, make, view, print, erase, cancel;
  } listing;  // set 2 + Item/Full
  struct {
    Button next, backup, text, erase, cancel;
  } file_menu;  // set 4
  struct {
    Button sort, cancel;
  } sort;  // set 8
  struct {
    Button del, cancel;
  } delete_selected;  // set 9
  struct {
    Button export_, cancel;
  } export_;  // set 5
  struct {
    Button edit, transfer, cancel;
  } transfer;  // set 7
  struct {
    Button paste, cancel;
  } paste;  // set 10
  struct {
    Button key, topic, both, global, cancel;
  } compile_pick_lists;  // set 6
  struct {
    Button get, search, replace, cancel;
  } search_menu;
  // Replace: "Edit", "Ok", "Cancel"; confirmation "U", "S", "C" (C also Esc).
  struct {
    Button edit, ok, cancel, confirm_u, confirm_s, confirm_c;
  } replace;
  struct {
    Button edit_rec, edit_cmd, select_all, unselect_all, accept;
  } paste_checklist;
  struct {
    Button pick_lists, recall, keywords, search, cancel;
  } keyword_search;
  struct {
    Button help, key, topic, both, global, cancel;
  } pick_select;
  struct {
    Button find, up, down, help, ok;
  } pick_viewer;  // up PgUp, down PgDn, ok O and Esc
  struct {
    Button left, right, ok;
  } pick_viewer2;            // Left, Right; ok O and Esc
  Button keyword_viewer_ok;  // "ok" (no key)
  // Get: "Help", "Cancel" and 120 x 20 buttons under "Help" whose labels the dialog sets.
  // Seven fit above "Cancel"; the eighth overlaps it and is not for drawing.
  struct {
    Button help, cancel;
    std::array<Button, 8> choices;
  } get;
  // Help: "View manual", "Cancel" and 18 topic buttons (two columns of 7, then a row of 4)
  // labelled for the MAIN screen or for the LIST screen. Besides their hot letters the two
  // arrow topics answer Left and Right, "In/eXcl" also X, and "?" the key "?".
  struct {
    Button view_manual, cancel;
    std::array<Button, 18> main_topics, list_topics;
  } help;
};

struct Layout {
  MainScreenLayout main;
  ListScreenLayout list;
  OtherPanels panels;
  Boxes boxes;
  DialogButtons dialogs;
};

Layout LayoutScreens();

// The buttons of standard set 1..10 in drawing order; empty for 0 or an unknown set.
std::vector<Button*> StandardButtons(Layout& layout, int set);
// The 14 command buttons of the MAIN screen, left column first.
std::array<Button*, 14> MainCommandButtons(Layout& layout);
// The 17 buttons of the LIST screen's command column, top to bottom.
std::array<Button*, 17> ListCommandButtons(Layout& layout);

}  // namespace ui
