// The LIST screen's commands once their guards have passed.
#include <optional>
#include <string>

#include "listscreen/list_screen.h"
#include "listscreen/number_dialogs.h"
#include "listscreen/remove_items.h"
#include "retrieval/replace_panel.h"
#include "session/joins.h"
#include "store/database.h"
#include "store/values.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"

namespace listscreen {

// The entry at the old current goes onto the retrace stack before current moves to the cursor's
// item; the other way round, the record being opened would be pushed. In JoinMode the position is
// also remembered, and Enter starts from it when the screen is shown again.
void ListScreen::OpenItem() {
  session::ItemList& list = *s_.list;
  list.PushRetrace(list.Entry(list.current));
  list.current = Position();
  if (s_.modes.join_mode) s_.modes.join_opened_position = list.current;
}

void ListScreen::Leave() {
  ui::Toolkit& tk = s_.tk();
  tk.list_screen_shown = false;
  ui::ForgetStatus(tk);
  // The MAIN screen draws its record in full again, from current.
  session::MarkRecordAreaDrawnOver(s_, session::activity::kListScreen);
  const ui::Button& list_button = tk.layout.main.list;
  tk.device.SetPointer((list_button.x1 + list_button.x2) / 2,
                       (list_button.y1 + list_button.y2) / 2);
}

void ListScreen::ToggleSelectMode() {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  s_.modes.SetSelectMode(!s_.modes.select_mode, *s_.marks, list.count);
  ui::Button& select = tk.layout.list.select;
  select.down = s_.modes.select_mode;
  ui::DrawButton(tk, select);
  if (s_.modes.select_mode) {
    DrawSelectButtons();
  } else {
    EraseSelectButtons();
    // DrawListLine touches the mark column only in SelectMode, so the RedrawMarks below would
    // leave the old marks standing; the column is wiped here first.
    const int top = tk.layout.list.list.rect.y1;
    for (int i = 1; i <= kLinesPerPage; ++i) ui::EraseCells(tk, 24, LineY(top, i), 1);
  }
  RedrawMarks();
}

void ListScreen::Remove(bool keep_marked) {
  session::ItemList& list = *s_.list;
  // RemoveItems hands back where home_ stands in the shortened list, and current follows it, since
  // positions from before the removal may now name other items.
  home_ = RemoveItems(list, *s_.marks, keep_marked ? Keep::kMarked : Keep::kUnmarked, home_);
  list.current = home_;
  ShowPageOf(home_);
  if (s_.shell) s_.shell->RedrawCaption();
}

// Flips rather than sets, so a marked item comes out unmarked. On a short last page the flipping
// stops at the list's end: with 20 items and base_ 16, just 17 to 20 change.
void ListScreen::PageMarks() {
  for (int i = 1; i <= kLinesPerPage && base_ + i <= s_.list->count; ++i) {
    s_.marks->Toggle(base_ + i);
  }
  // last_marked has to be right before the next command: Refused takes a value below 1 to mean no
  // marks, and the delete loop goes no further than it.
  s_.marks->RecountLastMarked(s_.list->count);
  RedrawMarks();
}

void ListScreen::AllMarks() {
  // Marks live in memory only: no file is touched, and only the page shown is redrawn.
  for (int i = 1; i <= s_.list->count; ++i) s_.marks->Toggle(i);
  s_.marks->RecountLastMarked(s_.list->count);
  RedrawMarks();
}

void ListScreen::SelectPages() {
  ui::Toolkit& tk = s_.tk();
  const int count = s_.list->count;
  if (const std::optional<PageRange> range = AskSelectPages(tk, Pages())) {
    const int first = kLinesPerPage * (range->from - 1) + 1;
    // Pages 2 to 3 of a 40-item list give first 17 and last min(48, 40) = 40.
    const int last = std::min(kLinesPerPage * range->to, count);
    for (int i = first; i <= last; ++i) s_.marks->Toggle(i);
  }
  DrawPage();
  ui::DrawPanel(tk, tk.layout.list.status);
  ui::ForgetStatus(tk);
  s_.marks->RecountLastMarked(count);
}

// An empty text leaves the bare panel, which is how callers take a message away.
void ListScreen::ShowListMessage(const std::string& text) {
  ui::Toolkit& tk = s_.tk();
  const ui::Panel& panel = tk.layout.list.status;
  ui::PointerHidden hidden(tk);
  ui::DrawPanel(tk, panel);
  if (!text.empty()) ui::DrawShadowText(tk, panel.rect.x1 + 16, panel.rect.y1 + 10, text);
  ui::ForgetStatus(tk);
}

void ListScreen::CountMarks() {
  ui::Toolkit& tk = s_.tk();
  const int marked = s_.marks->CountMarked(s_.list->count);
  ShowListMessage(ui::RightAligned(marked, 5) + " selected - click to continue...");
  // Drops what is still waiting, so that the input that chose the command does not dismiss the
  // count at once.
  ClearInput();
  ui::WaitForInput(tk);
  ClearInput();
  ShowListMessage("");
  if (s_.modes.join_mode) ui::DrawButton(tk, tk.layout.list.join);
}

void ListScreen::GoToItem() {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  // Without an answer the cursor stays where it was, and the page is redrawn either way. Position
  // 35 gives base_ 32 and line_ 3; home_ does not move, so leaving by Main still returns to the
  // old item.
  if (const std::optional<int> position = AskGoToItem(tk, list.count)) {
    list.current = *position;
    base_ = PageBase(*position);
    line_ = *position - base_;
  }
  DrawPage();
  if (s_.shell) s_.shell->RedrawCaption();
  const ui::Button& go = tk.layout.list.go;
  tk.device.SetPointer((go.x1 + go.x2) / 2, (go.y1 + go.y2) / 2);
  if (s_.modes.join_mode) ui::DrawButton(tk, tk.layout.list.join);
}

void ListScreen::CopyUp() {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  const int16_t slot = list.Entry(Position());
  // Read into buffers of its own: the CurrentRecord the MAIN screen shows stays as it is.
  store::IndexEntry index;
  store::DataRecord data;
  // The tests run in this order because the index is read only for a slot that is stored, and the
  // status means something only once that read has worked.
  if (!store::IsStoredSlot(s_.db, slot) || !store::ReadIndexEntry(s_.db, slot, index) ||
      index.status != store::kStatusLive) {
    ui::Beep(tk);
    return;
  }
  // Both reads come before the first write to the paste buffer, so a failure here leaves its
  // earlier contents whole.
  if (!store::ReadDataRecord(s_.db, slot, data)) return;
  store::IndexEntry& pi = list.paste_index;
  pi.day = index.day;
  pi.month = index.month;
  pi.year = index.year;
  pi.key = index.key;
  store::DataRecord& pd = list.paste_data;
  pd.topic = data.topic;
  pd.supp1 = data.supp1;
  pd.supp2 = data.supp2;
  pd.supp3 = data.supp3;
  pd.note_line1 = data.note_line1;
  pd.note_line2 = data.note_line2;
  pd.note_line3 = data.note_line3;
  pd.note_line4 = data.note_line4;
  pd.program = data.program;
  pd.parameters = data.parameters;
  s_.carried.paste_marks.fill(1);
  list.paste_source = slot;
  RedrawMarks();  // the source marker moves to this record's lines
}

// Returns true only when the records were joined, which Run turns into leaving the screen. A
// missing source, or picking the source itself, beeps before the store is asked.
bool ListScreen::Join() {
  ui::Toolkit& tk = s_.tk();
  session::ItemList& list = *s_.list;
  const int16_t source = s_.modes.join_source;
  const int16_t picked = list.Entry(Position());
  if (source == store::kNone || picked == source) {
    ui::Beep(tk);
    return false;
  }
  const session::JoinResult result = session::JoinRecords(s_.db, source, picked);
  if (result == session::JoinResult::kRefused) ui::Beep(tk);
  if (result != session::JoinResult::kJoined) return false;
  s_.modes.EndJoin();
  int at = 0;
  // Stops at the first item naming the source. If there is none it is appended, and if that fails
  // too, current stays where it was.
  for (int i = 1; i <= list.count && at == 0; ++i) {
    if (list.Entry(i) == source) at = i;
  }
  if (at == 0 && list.Append(source)) at = list.count;
  if (at != 0) list.current = at;
  return true;
}

void ListScreen::Dos() {
  ui::Toolkit& tk = s_.tk();
  ShowListMessage("DOS ????            (Click again to confirm)");
  ui::Beep(tk);
  // Without this the click or key that chose DOS could count as its own confirmation.
  ClearInput();
  ui::WaitForInput(tk);
  bool confirmed = false;
  if (ui::QuitRequested(tk)) {
    confirmed = false;
  } else if (ui::KeyWaiting(tk)) {
    confirmed = ui::ReadKeyCode(tk) == 'O';
    if (confirmed) ui::PressButton(tk, tk.layout.main.dos);
  } else {
    // A click anywhere but on the DOS button cancels, as does a key other than O or a request to
    // end.
    confirmed = ui::ClickButton(tk, tk.layout.main.dos);
  }
  if (!confirmed || !s_.shell) {
    ShowListMessage("");
    if (s_.modes.join_mode) ui::DrawButton(tk, tk.layout.list.join);
    return;
  }
  s_.shell->DosShell();
}

void ListScreen::FindMenu() {
  ui::Toolkit& tk = s_.tk();
  auto& menu = tk.layout.dialogs.search_menu;
  ui::Button* chosen = nullptr;
  {
    const ui::Box& box = tk.layout.boxes.plain[16];
    ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
    ui::DrawBox(tk, box);
    ui::Button* const buttons[] = {&menu.get, &menu.search, &menu.replace, &menu.cancel};
    for (ui::Button* b : buttons) ui::DrawButton(tk, *b);
    dialog.Confine({(menu.cancel.x1 + menu.cancel.x2) / 2, (menu.cancel.y1 + menu.cancel.y2) / 2});
    chosen = dialog.WaitForButton(buttons, &menu.cancel);
  }
  // Stays empty after Cancel, after Replace and when there is no finder, so that neither the
  // new-list reset nor the closing beep below applies to those.
  std::optional<session::GetOutcome> outcome;
  if (chosen == &menu.get || chosen == &menu.search) {
    ui::ShowStatus(tk, chosen == &menu.get ? ui::status::kGetting : ui::status::kSearching);
    if (s_.screens.finder) {
      outcome = chosen == &menu.get ? s_.screens.finder->Get() : s_.screens.finder->Search();
    } else {
      ui::Beep(tk);
    }
  } else if (chosen == &menu.replace) {
    // The list, its position and its marks stay; the dialog drew over the list.
    ui::ShowStatus(tk, ui::status::kReplacing);
    retrieval::RunReplace(s_);
  }
  session::ItemList& list = *s_.list;
  const bool new_list = outcome && outcome->found && !outcome->cancelled;
  if (new_list) {
    // A new list starts at its first item, unmarked, and HomeItem is that item.
    list.current = 1;
    // Cleared over the full capacity, not the new count: the list before may have been longer, and
    // its marks would turn up again on a later, longer list.
    s_.marks->ClearAll(session::kItemListCapacity);
    home_ = 1;
    base_ = 0;
    line_ = 1;
  }
  DrawWholeScreen();
  if (new_list) tk.device.SetPointer(424, LineY(tk.layout.list.list.rect.y1, line_));
  if (outcome && !outcome->found && !outcome->cancelled) ui::Beep(tk);
}

// Works in two steps: a click on another line only moves the cursor there, and a click on the
// cursor's own line marks it in SelectMode or opens it otherwise. True means an item was opened,
// and Run then leaves the screen.
bool ListScreen::ClickList() {
  ui::Toolkit& tk = s_.tk();
  const int clicked = LineOfClick(tk.layout.list.list.rect.y1, tk.mouse.press_x, tk.mouse.press_y);
  if (clicked < 1 || base_ + clicked > s_.list->count) return false;
  if (clicked != line_) {
    MoveCursor(clicked);
    return false;
  }
  if (s_.modes.select_mode) {
    ToggleMark(Position());
    return false;
  }
  OpenItem();
  return true;
}

void ListScreen::ClickSlider() {
  ui::Toolkit& tk = s_.tk();
  const int page = PageOfSliderClick(tk.layout.list.slider_track.rect, tk.mouse.press_y, Pages());
  s_.list->current = kLinesPerPage * page - (kLinesPerPage - 1);
  base_ = kLinesPerPage * (page - 1);
  line_ = 1;
  DrawPage();
}

}  // namespace listscreen
