#include "listscreen/delete_marked.h"

#include <algorithm>
#include <string>
#include <vector>

#include "store/chains.h"
#include "store/journal.h"
#include "ui/box_text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/key_code.h"

namespace listscreen {

using ui::ClearBoxRows;
using ui::DrawBoxTitle;
using ui::DrawCount;
namespace {

constexpr int kLeft = 36;
constexpr int kTitleRow = 190, kFirstRow = 205, kSecondRow = 217, kCountRow = 240;

bool InList(const session::ItemList& list, int position) {
  return position >= 1 && position <= list.count;
}

// Drops every item that is still marked or names a record deleted here, keeping home_item
// (whatever it names); gives home_item's new position, or 1 when it named no item.
int Compact(session::ItemList& list, const session::SelectionMarks& marks, int home_item,
            const std::vector<bool>& deleted_slots) {
  int kept = 0;
  int home = 0;
  for (int p = 1; p <= list.count; ++p) {
    const int16_t slot = list.entries[p - 1];
    const bool was_deleted = slot >= 0 && slot < static_cast<int>(deleted_slots.size()) &&
                             deleted_slots[static_cast<std::size_t>(slot)];
    if (p != home_item && (marks.Marked(p) || was_deleted)) continue;
    list.entries[kept++] = slot;
    if (p == home_item) home = kept;
  }
  list.count = kept;
  if (home == 0 && kept > 0) home = 1;
  return home;
}

enum class Choice { kDelete, kCancel };

// D or a click on "Delete" deletes; Esc, C or a click on "Cancel" cancels; the rest is passed
// over. A quit request cancels.
Choice AskDelete(ui::Toolkit& tk, ui::Button& del, ui::Button& cancel) {
  ui::Button* const buttons[] = {&del, &cancel};
  return ui::WaitForButton(tk, buttons) == &del ? Choice::kDelete : Choice::kCancel;
}

}  // namespace

DeleteMarkedResult DeleteMarkedRecords(session::Session& s, int home_item,
                                       const DeleteProgress& progress) {
  ui::Toolkit& tk = s.tk();
  session::ItemList& list = *s.list;
  session::SelectionMarks& marks = *s.marks;
  ui::FlushInput(tk);

  DeleteMarkedResult result;
  // The record at home_item is never deleted, wherever else the list names it.
  const int16_t home_slot = InList(list, home_item) ? list.Entry(home_item) : store::kNone;
  std::vector<bool> deleted_slots(static_cast<std::size_t>(store::kMaxSlots), false);
  bool cancel = false;
  const int last = std::min(marks.last_marked, list.count);
  // Committed in groups: a stop or a crash keeps whole groups of deletes. A group whose commit
  // fails is undone at the next open, so only what was committed before it counts as deleted.
  store::AtomicGroup group(s.db);
  int committed = 0;
  for (int i = 1; i <= last; ++i) {
    if (!marks.Marked(i)) continue;
    if (!cancel && ui::InputWaiting(tk)) cancel = true;  // the event stays waiting
    if (i == home_item) continue;
    const int16_t slot = list.Entry(i);
    // A record this run deleted already, listed again: its item goes with the others.
    if (slot >= 0 && slot < store::kMaxSlots && deleted_slots[static_cast<std::size_t>(slot)]) {
      continue;
    }
    if (cancel || slot == home_slot || !store::IsStoredSlot(s.db, slot)) {
      marks.Toggle(i);  // spared: stays listed, unmarked
      continue;
    }
    // A slot deleted before (a stale list) is left as it is by the store; only a live record
    // goes onto the free list, at its head.
    const int16_t free_head = s.db.lookup.free_head;
    if (!store::DeleteRecordAt(s.db, slot)) {
      // Reported by the store, which does nothing more: what was deleted so far is taken out.
      marks.Toggle(i);
      cancel = true;
      continue;
    }
    if (free_head == slot || s.db.lookup.free_head != slot) {
      marks.Toggle(i);
      continue;
    }
    deleted_slots[static_cast<std::size_t>(slot)] = true;
    ++result.deleted;
    if (!group.Step()) {
      result.deleted = committed;
      cancel = true;
      continue;
    }
    if (result.deleted % store::AtomicGroup::kBulkGroup == 0) committed = result.deleted;
    list.RemoveFromRetrace(slot);
    if (result.deleted % 100 == 0 && progress) progress(result.deleted);
  }
  if (!group.Commit()) {
    result.deleted = committed;
    cancel = true;
  }
  result.stopped = cancel;

  const int old_count = list.count;
  result.home_item = Compact(list, marks, home_item, deleted_slots);
  list.current = result.home_item;
  marks.ClearAll(old_count);
  return result;
}

DeleteSelectedResult DeleteSelected(session::Session& s, int home_item) {
  ui::Toolkit& tk = s.tk();
  const ui::Box& box = tk.layout.boxes.delete_selected;  // (24, 185)-(418, 275), set 9
  ui::Button& del = tk.layout.dialogs.delete_selected.del;
  ui::Button& cancel = tk.layout.dialogs.delete_selected.cancel;
  const int marked = s.marks->CountMarked(s.list->count);

  DeleteSelectedResult result;
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kRestore);
  ui::DrawBox(tk, box);
  DrawBoxTitle(tk, box.rect, kTitleRow, "Delete");
  const uint8_t text = tk.colours.BasicBackGround;
  ui::DrawText(tk, kLeft, kFirstRow, "All currently selected records", text);
  ui::DrawText(tk, kLeft, kSecondRow, "will be deleted from database!", text);
  // Appended piece by piece: GCC 12 takes a literal + string for an overlapping copy.
  std::string question = "[";
  question += ui::RightAligned(marked, 5);
  question += " records]  ARE YOU SURE?";
  ui::DrawText(tk, kLeft, kCountRow, question, ui::colour::kRed);
  dialog.Confine({(cancel.x1 + cancel.x2) / 2, (cancel.y1 + cancel.y2) / 2});
  const ui::Button& list_del = tk.layout.list.del;
  if (AskDelete(tk, del, cancel) == Choice::kCancel) return result;

  result.confirmed = true;
  dialog.ReleaseAt({(list_del.x1 + list_del.x2) / 2, (list_del.y1 + list_del.y2) / 2});
  // The text area only: the buttons stay.
  ClearBoxRows(tk,
               ui::Rect{box.rect.x1, box.rect.y1, static_cast<int16_t>(del.x1 - 1), box.rect.y2},
               kFirstRow - 1, box.rect.y2 - 4);
  ui::DrawText(tk, kLeft, kFirstRow, "WAIT - Deleting .........", text);
  ui::DrawText(tk, kLeft, kSecondRow, "Click/Hit any key to stop", text);
  const std::string deleted_label = "Deleted: ";
  const int count_x = kLeft + 8 * static_cast<int>(deleted_label.size());
  ui::DrawText(tk, kLeft, kCountRow, deleted_label, text);
  DrawCount(tk, count_x, kCountRow, 0, text);
  std::string of = "  of  ";
  of += std::to_string(marked);
  ui::DrawText(tk, count_x + 5 * 8, kCountRow, of, text);

  result.step = DeleteMarkedRecords(
      s, home_item, [&](int deleted) { DrawCount(tk, count_x, kCountRow, deleted, text); });
  if (s.shell) s.shell->RedrawCaption();
  return result;
}

}  // namespace listscreen
