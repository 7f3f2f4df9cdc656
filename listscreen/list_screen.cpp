/*
 * Runs the LIST screen as a loop: Show calls Enter, then WaitCommand turns a key or click into one
 * Command and Run carries it out, until Run returns false and Leave hands back to the MAIN screen.
 * The page shown is the items from base_ + 1 on, with the cursor at base_ + line_. home_ is the
 * item that Main returns to; it is kept apart from the cursor and has to be renewed when items
 * leave the list. DrawPage reads the keys of the page into text_, and DrawListLine draws from
 * there, so moving the cursor or changing marks reads no file.
 */
#include "listscreen/list_screen.h"

#include <algorithm>

#include "listscreen/delete_marked.h"
#include "listscreen/number_dialogs.h"
#include "listscreen/paste_buffer.h"
#include "listscreen/redate.h"
#include "listscreen/remove_items.h"
#include "listscreen/transfer.h"
#include "retrieval/export_dialog.h"
#include "retrieval/pick_compile_panel.h"
#include "retrieval/sort_dialog.h"
#include "session/joins.h"
#include "store/database.h"
#include "store/values.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace listscreen {

// What WaitCommand hands to Run. Keys and clicks that ask for the same thing give the same value,
// so Refused and Run need not know which it was.
enum class ListScreen::Command {
  kNone,
  kDown,
  kUp,
  kEnter,
  kMain,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kGo,
  kSelect,
  kInclude,
  kExclude,
  kRedate,
  kDelete,
  kTrans,
  kPaste,
  kBuffer,
  kCopyUp,
  kExport,
  kSort,
  kFind,
  kPickLists,
  kDos,
  kHelp,
  kJoin,
  kSave,
  kClearClipboard,
  kPageMarks,
  kSelectPages,
  kAllMarks,
  kCountMarks,
  kOpen,
  kListClick,
  kSliderClick,
  kQuit
};

namespace {

using Command = ListScreen::Command;
namespace kc = ui::keycode;

// kSolidBlock is drawn in the background colour, to blank a mark's cell.
constexpr char kMarkChar = '\x10', kCursorChar = '\xf9', kPasteSourceChar = '\x11',
               kSolidBlock = '\xdb';
// Cells are 8 pixels wide: the mark at 24, the cursor at 32 and the text from 40. 48 characters
// take 384 pixels and end at 424, where the line's rule ends too, just short of the paste marker
// at 428. A larger kKeyChars would run into that marker.
constexpr int kMarkX = 24, kCursorX = 32, kTextX = 40, kPasteSourceX = 428, kKeyChars = 48;

// Holds a pointer to member, not a button, so that the table can be constant while the buttons
// themselves live in the toolkit's layout; l.*bc.button joins the two.
struct ButtonCommand {
  ui::Button ui::ListScreenLayout::*button;
  Command command;
};
// The command column, top to bottom, as clicks are tested.
constexpr ButtonCommand kColumn[] = {
    {&ui::ListScreenLayout::sort, Command::kSort},
    {&ui::ListScreenLayout::select, Command::kSelect},
    {&ui::ListScreenLayout::include, Command::kInclude},
    {&ui::ListScreenLayout::exclude, Command::kExclude},
    {&ui::ListScreenLayout::redate, Command::kRedate},
    {&ui::ListScreenLayout::del, Command::kDelete},
    {&ui::ListScreenLayout::export_, Command::kExport},
    {&ui::ListScreenLayout::trans, Command::kTrans},
    {&ui::ListScreenLayout::paste, Command::kPaste},
    {&ui::ListScreenLayout::buffer, Command::kBuffer},
    {&ui::ListScreenLayout::copy_up, Command::kCopyUp},
    {&ui::ListScreenLayout::pick_lists, Command::kPickLists},
    {&ui::ListScreenLayout::find_recs, Command::kFind},
    {&ui::ListScreenLayout::page_up, Command::kPageUp},
    {&ui::ListScreenLayout::go, Command::kGo},
    {&ui::ListScreenLayout::page_down, Command::kPageDown},
    {&ui::ListScreenLayout::main, Command::kMain},
};
// The five small buttons of SelectMode, in their column's order.
constexpr Command kSmall[5] = {Command::kPageMarks, Command::kSelectPages, Command::kAllMarks,
                               Command::kCountMarks, Command::kOpen};

// What a command needs; the table owns every refusal of the screen.
struct Guard {
  // A command with no row in the table passes it unhindered; a new command that must not run in
  // some mode needs a row of its own.
  Command command;
  // Each flag that is true adds one ground for refusal, and any one is enough. The rows give them
  // in this order: join, select, marks, paste.
  bool not_in_join, not_in_select, needs_marks, needs_paste;
};
// Two rows as examples: Sort (true, true, false, false) is refused in JoinMode and in SelectMode
// but needs no marks, while Paste (true, false, true, true) works in SelectMode but needs both a
// marked item and a filled paste buffer.
constexpr Guard kGuards[] = {
    {Command::kSelect, true, false, false, false},    {Command::kInclude, true, false, true, false},
    {Command::kExclude, true, false, true, false},    {Command::kRedate, true, false, true, false},
    {Command::kDelete, true, false, true, false},     {Command::kTrans, true, false, true, false},
    {Command::kPaste, true, false, true, true},       {Command::kBuffer, true, false, false, true},
    {Command::kCopyUp, true, false, false, false},    {Command::kExport, true, false, true, false},
    {Command::kSort, true, true, false, false},       {Command::kFind, false, true, false, false},
    {Command::kPickLists, true, false, false, false}, {Command::kDos, true, true, false, false},
    {Command::kSave, true, true, false, false},
};

// A command whose own screen is still to come: shown pressed (by its key or click), refused.
void NotBuiltYet(ui::Toolkit& tk) {
  ui::Beep(tk);
}

}  // namespace

int ListScreen::Pages() const {
  return PageCount(s_.list->count);
}

// Run's result steers the loop: true waits for another command, false leaves. An empty list
// returns before Enter, so neither Enter nor Leave touches the toolkit's state then.
void ListScreen::Show() {
  if (s_.list->count == 0) return;  // nothing to show: callers enter only with a list
  Enter();
  for (;;) {
    const Command command = WaitCommand();
    if (!Run(command)) break;
  }
  Leave();
}

void ListScreen::Enter() {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  tk.list_screen_shown = true;
  ui::ForgetStatus(tk);
  if (s_.modes.join_mode) {
    // The remembered position is checked against the present count, since the list may be shorter
    // than when the item was opened.
    const int saved = s_.modes.join_opened_position;
    if (saved >= 1 && saved <= list.count) list.current = saved;
    bool present = false;
    // The join source has to be in the list, so it is appended when no item names it. This comes
    // before the page is worked out and drawn, so that the counter and the slider include it.
    for (int i = 1; i <= list.count && !present; ++i) {
      present = list.Entry(i) == s_.modes.join_source;
    }
    if (!present && s_.modes.join_source != store::kNone) list.Append(s_.modes.join_source);
  }
  // Show has turned away an empty list, so the upper bound is at least 1; std::clamp is undefined
  // when its upper bound lies below the lower one.
  list.current = std::clamp(list.current, 1, list.count);
  // The item the screen was entered on becomes home_, so leaving by Main without removing anything
  // comes back to it.
  home_ = list.current;
  base_ = PageBase(list.current);
  line_ = list.current - base_;
  DrawWholeScreen();
  tk.device.SetPointer(424, LineY(tk.layout.list.list.rect.y1, line_));
}

void ListScreen::DrawWholeScreen() {
  ui::Toolkit& tk = s_.tk();
  ui::ListScreenLayout& l = tk.layout.list;
  // Set from the mode before the screen is drawn, so that the Select button's look agrees with it.
  // The small buttons and Join go on top afterwards, as they are shown only in their modes.
  l.select.down = s_.modes.select_mode;
  ui::DrawListScreen(tk);
  ui::DrawPanel(tk, l.page_box);
  if (s_.modes.select_mode) DrawSelectButtons();
  if (s_.modes.join_mode) {
    l.join.down = false;
    ui::DrawButton(tk, l.join);
  }
  DrawPage();
  if (s_.shell) s_.shell->RedrawCaption();
}

void ListScreen::DrawSelectButtons() {
  ui::Toolkit& tk = s_.tk();
  ui::ListScreenLayout& l = tk.layout.list;
  ui::PointerHidden hidden(tk);
  const uint8_t colour = tk.colours.UnderLines;
  // The stem of a bracket, 4 pixels left of the small buttons: one line joins it to the Select
  // button, it runs down to the middle of the fifth small button, and a short branch leads to each
  // of the five.
  const int x = l.select_mode[0].x1 - 4;
  const int select_middle = (l.select.y1 + l.select.y2) / 2;
  const int last_middle = (l.select_mode[4].y1 + l.select_mode[4].y2) / 2;
  ui::DrawLine(tk, x, select_middle, l.select.x1 - 1, select_middle, colour);
  ui::DrawLine(tk, x, select_middle, x, last_middle, colour);
  for (ui::Button& b : l.select_mode) {
    const int middle = (b.y1 + b.y2) / 2;
    ui::DrawLine(tk, x, middle, b.x1 - 1, middle, colour);
    ui::DrawButton(tk, b);
  }
}

void ListScreen::EraseSelectButtons() {
  ui::Toolkit& tk = s_.tk();
  ui::ListScreenLayout& l = tk.layout.list;
  // Starts at the same x as the bracket's stem, so the lines go with the buttons, and stops one
  // pixel short of the command column, which stays untouched. Moving the stem in DrawSelectButtons
  // means moving this edge as well.
  const ui::Rect area{static_cast<int16_t>(l.select_mode[0].x1 - 4),
                      static_cast<int16_t>(l.select.y1),
                      static_cast<int16_t>(l.command_column.rect.x1 - 1),
                      static_cast<int16_t>(l.select_mode[4].y2)};
  ui::FillRect(tk, area, tk.colours.BasicBackGround);
}

// Redraws everything that depends on base_ and reads the page's keys afresh. Callers set base_ and
// line_ first; after a change to the records themselves this is needed, as RedrawMarks would show
// the old text.
void ListScreen::DrawPage() {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  const int top = tk.layout.list.list.rect.y1;
  DrawPageIndicator();
  DrawSlider();
  {
    ui::PointerHidden hidden(tk);
    // Covers the mark column through the paste marker, so marks of the page before vanish even
    // outside SelectMode, where DrawListLine leaves that column alone. The rules are drawn after
    // it or they would be wiped.
    ui::FillRect(tk,
                 ui::Rect{static_cast<int16_t>(kMarkX - 2), static_cast<int16_t>(top + 8),
                          static_cast<int16_t>(kPasteSourceX + 8),
                          static_cast<int16_t>(LineY(top, kLinesPerPage) + 11)},
                 tk.colours.BasicBackGround);
    for (int i = 1; i <= kLinesPerPage; ++i) {
      ui::DrawLine(tk, kTextX, LineY(top, i) + 10, 424, LineY(top, i) + 10, tk.colours.UnderLines);
    }
  }
  DrawPosition();
  for (int i = 1; i <= kLinesPerPage; ++i) {
    std::string& text = text_[i - 1];
    // Emptied before any of the tests below can skip the line; otherwise the key of the page shown
    // before would stay in it.
    text.clear();
    const int position = base_ + i;
    if (position > list.count) continue;
    // A list naming slots outside the files, or deleted records, shows them as empty lines.
    const int16_t slot = list.Entry(position);
    store::IndexEntry entry;
    if (!store::IsStoredSlot(s_.db, slot) || !store::ReadIndexEntry(s_.db, slot, entry)) continue;
    if (entry.status != store::kStatusLive) continue;
    text = entry.key.Get().substr(0, kKeyChars);
  }
  for (int i = 1; i <= kLinesPerPage; ++i) DrawListLine(i);
}

// Draws one line from text_ and the present state, erasing its cells first, so it can be called
// again at any time after a change of cursor, mark, home_ or paste source.
void ListScreen::DrawListLine(int i) {
  ui::Toolkit& tk = s_.tk();
  const session::ItemList& list = *s_.list;
  const int y = LineY(tk.layout.list.list.rect.y1, i);
  const int position = base_ + i;
  ui::PointerHidden hidden(tk);
  if (s_.modes.select_mode) {
    if (position <= list.count && s_.marks->Marked(position)) {
      ui::DrawText(tk, kMarkX, y, std::string(1, kMarkChar), tk.colours.DimmedText);
    } else {
      ui::DrawText(tk, kMarkX, y, std::string(1, kSolidBlock), tk.colours.BasicBackGround);
    }
  }
  // Erased even for a line past the list's end, which then stays blank because of the return
  // below. The 49 cells are the cursor and the 48 characters of text.
  ui::EraseCells(tk, kCursorX, y, 1 + kKeyChars);
  ui::EraseCells(tk, kPasteSourceX, y, 1);
  if (position > list.count) return;
  const std::string& text = text_[i - 1];
  // The cursor's line is tested first, so home_ gets its own colour only while the cursor is
  // elsewhere.
  if (i == line_) {
    ui::DrawText(tk, kCursorX, y, std::string(1, kCursorChar) + text, tk.colours.TextColor);
  } else {
    const uint8_t colour = position == home_ ? tk.colours.UnderLines : tk.colours.DimmedText;
    ui::DrawText(tk, kTextX, y, text, colour);
  }
  // Compares slots, not positions: a record listed twice shows the marker on both lines.
  if (list.paste_filled() && list.Entry(position) == list.paste_source) {
    ui::DrawText(tk, kPasteSourceX, y, std::string(1, kPasteSourceChar), tk.colours.TextColor);
  }
}

void ListScreen::DrawSlider() {
  ui::Toolkit& tk = s_.tk();
  ui::ListScreenLayout& l = tk.layout.list;
  const ui::Rect panel = l.slider_track.rect;
  const SliderTrack track = TrackOf(panel);
  ui::PointerHidden hidden(tk);
  // The thumb stands out 3 pixels each side and may sit past the panel's ends.
  ui::FillRect(tk,
               ui::Rect{static_cast<int16_t>(panel.x1 - 3), static_cast<int16_t>(panel.y1 - 4),
                        static_cast<int16_t>(panel.x2 + 3), static_cast<int16_t>(panel.y2 + 4)},
               tk.colours.BasicBackGround);
  ui::DrawPanel(tk, l.slider_track);
  ui::DrawLine(tk, panel.x1, track.top, panel.x1, track.bottom, tk.colours.DarkBorderEdge);
  ui::DrawLine(tk, panel.x2, track.top, panel.x2, track.bottom, tk.colours.BrightBorderEdge);
  // The thumb stands for the page, not the line, so moving the cursor within a page needs no
  // redraw of the slider.
  const int y = ThumbY(track, PageOf(Position()), Pages());
  ui::Button& thumb = l.slider_thumb;
  // The thumb's rectangle is worked out afresh at each draw: 3 pixels wider than the panel on
  // either side and 7 high, centred on y.
  thumb.x1 = static_cast<int16_t>(panel.x1 - 3);
  thumb.x2 = static_cast<int16_t>(panel.x2 + 3);
  thumb.y1 = static_cast<int16_t>(y - 3);
  thumb.y2 = static_cast<int16_t>(y + 3);
  ui::DrawButton(tk, thumb);
}

void ListScreen::DrawPageIndicator() {
  ui::Toolkit& tk = s_.tk();
  const ui::Panel& box = tk.layout.list.page_box;
  const std::string text = "Page " + std::to_string(PageOf(Position()));
  ui::PointerHidden hidden(tk);
  ui::DrawPanel(tk, box);
  // Centres the text in 128 pixels: "Page 12" has 7 characters, 56 pixels, so it starts (128 - 56)
  // / 2 = 36 in from the left.
  const int x = box.rect.x1 + (128 - 8 * static_cast<int>(text.size())) / 2;
  ui::DrawShadowText(tk, x, box.rect.y1 + 6, text);
}

void ListScreen::DrawPosition() {
  ui::DrawItemCounter(s_.tk(), Position(), s_.list->count);
}

// Puts the cursor on the given position, counted from 1: 17 gives base_ 16 and line_ 1.
// list.current is left alone, so callers that want it to follow set it themselves.
void ListScreen::ShowPageOf(int position) {
  base_ = PageBase(position);
  line_ = position - base_;
  DrawPage();
}

void ListScreen::MoveCursor(int to) {
  if (base_ + to > s_.list->count || to == line_) return;
  const int from = line_;
  // Changed before the drawing: DrawListLine compares with line_, and the old line must no longer
  // count as the cursor's.
  line_ = to;
  DrawListLine(from);
  DrawListLine(to);
  DrawPosition();
}

void ListScreen::ToggleMark(int position) {
  s_.marks->Toggle(position);
  s_.marks->RecountLastMarked(s_.list->count);
  // A mark on another page needs no drawing; DrawPage shows it when that page comes up.
  if (position > base_ && position <= base_ + kLinesPerPage) DrawListLine(position - base_);
}

void ListScreen::RedrawMarks() {
  for (int i = 1; i <= kLinesPerPage; ++i) DrawListLine(i);
}

void ListScreen::ClearInput() {
  ui::Toolkit& tk = s_.tk();
  while (ui::KeyWaiting(tk)) ui::ReadKeyCode(tk);
  // The mouse is asked before its counts are zeroed, so that presses made up to now are taken in
  // and then dropped with the rest.
  ui::QueryMouse(tk);
  tk.mouse.press_count = 0;
  tk.mouse.press_pending = false;
  // A flag left set on a button could be taken for a fresh click in the next round.
  for (ui::Button* b : ui::ListCommandButtons(tk.layout)) b->clicked = false;
  tk.layout.main.dos.clicked = tk.layout.main.help.clicked = false;
  tk.layout.list.join.clicked = tk.layout.list.slider_thumb.clicked = false;
  for (ui::Button& b : tk.layout.list.select_mode) b.clicked = false;
  tk.selection = false;
}

// Waits until a key or click means something here, and returns just one command. Whatever came in
// while the last command ran is dropped first. Keys without a meaning go back to waiting. Nothing
// is carried out here beyond showing a button pressed; whether the command is allowed is for
// Refused to say.
Command ListScreen::WaitCommand() {
  ui::Toolkit& tk = s_.tk();
  ui::ListScreenLayout& l = tk.layout.list;
  const bool select = s_.modes.select_mode;
  ClearInput();
  for (;;) {
    ui::WaitForInput(tk);
    // Tested before keys and clicks, so a request to end is not held up by input that came with
    // it.
    if (ui::QuitRequested(tk)) return Command::kQuit;
    if (ui::KeyWaiting(tk)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk);
      switch (code) {
        case kc::kTab:
        case kc::kDown:
          return Command::kDown;
        case kc::kShiftTab:
        case kc::kUp:
          return Command::kUp;
        case kc::kEnter:
          return Command::kEnter;
        case kc::kHome:
          return Command::kHome;
        case kc::kEnd:
          return Command::kEnd;
        case kc::kF2:
          return Command::kSave;
        case kc::kF6:
          return Command::kClearClipboard;
        case 'U':
          // Outside SelectMode U opens the item directly. In SelectMode it falls through to the
          // small buttons below, so that the fifth one is shown pressed; both ways give kOpen.
          if (!select) return Command::kOpen;
          break;
        case 'J':
          if (!s_.modes.join_mode) continue;  // the key means nothing outside JoinMode
          ui::PressButton(tk, l.join);
          return Command::kJoin;
        default:
          break;
      }
      // The column is tried before DOS, Help and the small buttons, so a letter answered by a
      // column button never reaches those.
      for (const ButtonCommand& bc : kColumn) {
        ui::Button& b = l.*bc.button;
        if (ui::AnswersTo(b, code)) {
          ui::PressButton(tk, b);
          return bc.command;
        }
      }
      if (ui::AnswersTo(tk.layout.main.dos, code)) {
        ui::PressButton(tk, tk.layout.main.dos);
        return Command::kDos;
      }
      if (ui::AnswersTo(tk.layout.main.help, code)) {
        ui::PressButton(tk, tk.layout.main.help);
        return Command::kHelp;
      }
      if (!select) continue;  // the small buttons' keys act only in SelectMode
      int small = -1;
      if (code == ',' || code == '<') small = 0;
      if (code == '=') small = 1;
      if (code == 'Z') small = 2;
      if (code == '#' || code == '/') small = 3;
      if (code == 'U') small = 4;
      if (small < 0) continue;
      ui::PressButton(tk, l.select_mode[static_cast<std::size_t>(small)]);
      return kSmall[small];
    }
    if (ui::ClickButton(tk, tk.layout.main.dos)) return Command::kDos;
    if (ui::ClickButton(tk, tk.layout.main.help)) return Command::kHelp;
    for (const ButtonCommand& bc : kColumn) {
      if (ui::ClickButton(tk, l.*bc.button)) return bc.command;
    }
    if (select) {
      for (int i = 0; i < 5; ++i) {
        if (ui::ClickButton(tk, l.select_mode[static_cast<std::size_t>(i)])) return kSmall[i];
      }
    }
    if (s_.modes.join_mode && ui::ClickButton(tk, l.join)) return Command::kJoin;
    if (tk.mouse.press_count > 0) {
      // Reached only when no button took the press. The slider goes first, with its grown edges; a
      // press that hits neither it nor a line of the list gives no command.
      const int x = tk.mouse.press_x, y = tk.mouse.press_y;
      if (OnSlider(l.slider_track.rect, x, y)) return Command::kSliderClick;
      if (LineOfClick(l.list.rect.y1, x, y) > 0) return Command::kListClick;
    }
  }
}

// Moves that would lead nowhere are refused here by position, and the rest by kGuards. Run asks
// before it acts, so its cases can rely on these conditions, for instance that a page before or
// after this one exists.
bool ListScreen::Refused(Command command) const {
  const session::ItemList& list = *s_.list;
  switch (command) {
    case Command::kHome:
      return Position() == 1;
    case Command::kEnd:
      return Position() == list.count;
    case Command::kPageUp:
      return base_ == 0;
    case Command::kPageDown:
      // With base_ 16 and 32 items, 16 + 16 >= 32: this is the last page. One item more and there
      // is a next one.
      return base_ + kLinesPerPage >= list.count;
    default:
      break;
  }
  for (const Guard& g : kGuards) {
    if (g.command != command) continue;
    if (g.not_in_join && s_.modes.join_mode) return true;
    if (g.not_in_select && s_.modes.select_mode) return true;
    if (g.needs_paste && !list.paste_filled()) return true;
    // last_marked below 1 means that no item is marked, which holds only if it is recounted after
    // marks change.
    if (g.needs_marks && s_.marks->last_marked < 1) return true;
  }
  return false;
}

// Returns false when the screen is to be left, true to wait for the next command. A refusal beeps
// and stays.
bool ListScreen::Run(Command command) {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  if (Refused(command)) {
    ui::Beep(tk);
    return true;
  }
  switch (command) {
    case Command::kNone:
      return true;
    case Command::kQuit:
      // Asked to end: back to the MAIN screen, whose loop ends the program.
      list.current = home_;
      return false;
    case Command::kDown:
      // Wraps within the page, never to the next one; MoveCursor passes over a line that has no
      // item.
      MoveCursor(line_ == kLinesPerPage ? 1 : line_ + 1);
      return true;
    case Command::kUp:
      MoveCursor(line_ == 1 ? kLinesPerPage : line_ - 1);
      return true;
    case Command::kEnter:
      if (s_.modes.select_mode) {
        ToggleMark(Position());
        return true;
      }
      OpenItem();
      return false;
    case Command::kOpen:
      OpenItem();
      return false;
    case Command::kMain:
      // Leaving by Main gives up the cursor's position: current may have moved with Home, End or a
      // page change, and goes back to home_.
      list.current = home_;
      return false;
    case Command::kHome:
      list.current = 1;
      ShowPageOf(1);
      return true;
    case Command::kEnd:
      list.current = list.count;
      ShowPageOf(list.count);
      return true;
    case Command::kPageUp:
    case Command::kPageDown:
      // Refused has made sure the target page exists, so base_ stays at 0 or above and base_ + 1
      // names an item.
      base_ += command == Command::kPageUp ? -kLinesPerPage : kLinesPerPage;
      list.current = base_ + 1;
      line_ = 1;
      DrawPage();
      return true;
    case Command::kGo:
      GoToItem();
      return true;
    case Command::kSelect:
      ToggleSelectMode();
      return true;
    case Command::kInclude:
    case Command::kExclude:
      Remove(command == Command::kInclude);
      return true;
    case Command::kRedate:
      if (Redate(s_, home_).written) DrawPage();
      return true;
    case Command::kDelete:
      if (const DeleteSelectedResult deleted = DeleteSelected(s_, home_); deleted.confirmed) {
        // Items before home_ may have gone: with home_ 5 and items 2 and 3 deleted it is now 3.
        // The old number would point at another item or past the end.
        home_ = deleted.step.home_item;  // where HomeItem is once the deleted items are gone
        ShowPageOf(home_);
      }
      return true;
    case Command::kBuffer:
      if (EditPasteBuffer(s_, home_)) DrawWholeScreen();
      return true;
    case Command::kPaste:
      if (PasteOverMarked(s_, home_)) DrawPage();
      return true;
    case Command::kHelp:
      if (!s_.screens.help) {
        NotBuiltYet(tk);
        return true;
      }
      s_.screens.help->Show(session::HelpCaller::kList);
      DrawWholeScreen();
      return true;
    case Command::kTrans:
      // home_ is taken over only when the transfer also deleted; otherwise the list is unchanged
      // in length and the page is just drawn again.
      if (const TransferResult moved = TransferMarked(s_, home_); moved.deleted) {
        home_ = moved.home_item;  // where HomeItem is once the deleted items are gone
        ShowPageOf(home_);
      } else {
        DrawPage();
      }
      return true;
    case Command::kExport:
      if (retrieval::RunExport(s_).redraw_whole) {
        DrawWholeScreen();
      } else {
        DrawPage();
      }
      return true;
    case Command::kSort:
      retrieval::RunSort(s_);  // a file sort does not come back
      DrawPage();
      return true;
    case Command::kPickLists:
      retrieval::RunCompilePickLists(s_);
      DrawWholeScreen();
      return true;
    case Command::kFind:
      FindMenu();
      return true;
    case Command::kCopyUp:
      CopyUp();
      return true;
    case Command::kDos:
      Dos();
      return true;
    case Command::kJoin:
      // The result is turned round: a completed join leaves the screen, while a failed one stays
      // for another pick.
      return !Join();
    case Command::kSave:
      store::SaveDatabase(s_.db);
      if (s_.shell) s_.shell->RedrawCaption();
      return true;
    case Command::kClearClipboard:
      tk.clipboard = ui::Clipboard{};
      ui::ShowClipboard(tk);
      return true;
    case Command::kPageMarks:
      PageMarks();
      return true;
    case Command::kSelectPages:
      SelectPages();
      return true;
    case Command::kAllMarks:
      AllMarks();
      return true;
    case Command::kCountMarks:
      CountMarks();
      return true;
    case Command::kListClick:
      // Turned round as for Join: a click that opened an item ends the loop, one that moved the
      // cursor or changed a mark does not.
      return !ClickList();
    case Command::kSliderClick:
      ClickSlider();
      return true;
  }
  return true;
}

}  // namespace listscreen
