// "Paste": the ticked fields of the PasteBuffer over every marked item, after a confirmation,
// with a progress count and a stop on any key or click.
#include <algorithm>
#include <string>
#include <string_view>

#include "listscreen/paste_buffer.h"
#include "session/paste.h"
#include "store/chains.h"
#include "store/journal.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace listscreen {
namespace {

// The text area: left of the buttons, inside the box's inner outline.
constexpr int kDialogTextX = 40;
constexpr uint8_t kDialogText = 0, kDialogWarning = 4;  // black, red
constexpr int kTitleY = 254;
constexpr int kLine1Y = 270, kLine2Y = 282, kCountLineY = 300;
constexpr int kProgressEvery = 100;
// "Pasted:" and two blanks, then the count in five cells.
constexpr std::string_view kPastedLabel = "Pasted:  ";
constexpr int kCountCells = 5;

// The title centred between two rules over the text area (the box's left edge to the buttons).
void DrawDialogTitle(ui::Toolkit& tk, const ui::Box& box, int buttons_x, std::string_view title) {
  const int left = box.rect.x1 + 8, right = buttons_x - 8;
  const int width = 8 * static_cast<int>(title.size());
  const int x = left + (right - left + 1 - width) / 2;
  const int rule_y = kTitleY + 3;
  ui::DrawLine(tk, left, rule_y, x - 6, rule_y, kDialogText);
  ui::DrawLine(tk, x + width + 5, rule_y, right, rule_y, kDialogText);
  ui::DrawText(tk, x, kTitleY, title, kDialogText);
}

// Clears the text lines under the title.
void ClearDialogText(ui::Toolkit& tk, const ui::Box& box, int buttons_x) {
  ui::FillRect(tk,
               ui::Rect{static_cast<int16_t>(box.rect.x1 + 8), static_cast<int16_t>(kLine1Y - 2),
                        static_cast<int16_t>(buttons_x - 8), static_cast<int16_t>(box.rect.y2 - 6)},
               tk.colours.ButtonColor);
}

enum class ItemPaste { kPasted, kPassedOver, kFailed };

// The ticked fields over the record of one position, written back with ModifyRecord (which
// moves it to another date chain when its day or month changed). The CurrentRecord holds it
// afterwards. A position that names no live record is left alone: writing over a free slot
// would put it back on a date chain.
ItemPaste PasteIntoItem(session::Session& s, int position) {
  const int16_t slot = s.list->Entry(position);
  if (!store::IsStoredSlot(s.db, slot)) return ItemPaste::kPassedOver;
  store::Record& current = s.db.current;
  if (!store::ReadRecord(s.db, slot, current)) return ItemPaste::kFailed;
  if (current.index.status != store::kStatusLive || current.data.status != store::kStatusLive) {
    return ItemPaste::kPassedOver;
  }
  current =
      session::ApplyPaste(current, s.list->paste_index, s.list->paste_data, s.carried.paste_marks);
  store::ClampTexts(current);
  return store::ModifyRecord(s.db, slot, current) ? ItemPaste::kPasted : ItemPaste::kFailed;
}

// P or a click on "Paste" confirms; Esc, C or a click on "Cancel" cancels; everything else,
// Enter included, is passed over. A quit request cancels.
bool Confirmed(ui::Toolkit& tk, ui::Button& paste, ui::Button& cancel) {
  ui::FlushInput(tk);
  ui::Button* const buttons[] = {&paste, &cancel};
  return ui::WaitForButton(tk, buttons) == &paste;
}

void DrawCount(ui::Toolkit& tk, int count) {
  const int x = kDialogTextX + 8 * static_cast<int>(kPastedLabel.size());
  ui::FillRect(tk,
               ui::Rect{static_cast<int16_t>(x), kCountLineY,
                        static_cast<int16_t>(x + 8 * kCountCells - 1), kCountLineY + 7},
               tk.colours.ButtonColor);
  ui::DrawText(tk, x, kCountLineY, ui::RightAligned(count, kCountCells), kDialogText);
}

struct Run {
  int pasted = 0;
  bool passed_over = false;
};

// Positions 1..LastMarked whose mark is set, each asked for a waiting key or click first (left
// waiting for the LIST screen). A failure the store has reported ends it.
Run PasteMarkedItems(session::Session& s) {
  ui::Toolkit& tk = s.tk();
  Run run;
  const int last = std::min(s.marks->last_marked, s.list->count);
  // Committed in groups: a stop or a crash keeps whole groups of pasted records.
  store::AtomicGroup group(s.db);
  for (int position = 1; position <= last; ++position) {
    if (!s.marks->Marked(position)) continue;
    if (ui::InputWaiting(tk)) break;
    const ItemPaste done = PasteIntoItem(s, position);
    if (done == ItemPaste::kFailed) break;
    if (done == ItemPaste::kPassedOver) {
      run.passed_over = true;
      continue;
    }
    group.Step();
    if (++run.pasted % kProgressEvery == 0) DrawCount(tk, run.pasted);
  }
  return run;
}

ui::Dialog::Point Centre(const ui::Button& b) {
  return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
}

}  // namespace

bool PasteOverMarked(session::Session& s, int home_item) {
  ui::Toolkit& tk = s.tk();
  if (!s.list->paste_filled()) {
    ui::Beep(tk);
    return false;
  }
  const int n = s.marks->CountMarked(s.list->count);
  const ui::Box& box = tk.layout.boxes.paste;
  auto& buttons = tk.layout.dialogs.paste;
  Run run;
  {
    ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kRestore);
    ui::DrawBox(tk, box);
    DrawDialogTitle(tk, box, buttons.paste.x1, "Paste");
    ui::DrawText(tk, kDialogTextX, kLine1Y, "All currently selected records", kDialogText);
    ui::DrawText(tk, kDialogTextX, kLine2Y, "will be over-written by Paste!", kDialogText);
    std::string question = "[";
    question += ui::RightAligned(n, 5);
    question += " records]  ARE YOU SURE?";
    ui::DrawText(tk, kDialogTextX, kCountLineY, question, kDialogWarning);
    dialog.Confine(Centre(buttons.cancel));
    dialog.ReleaseAt(Centre(tk.layout.list.paste));
    if (!Confirmed(tk, buttons.paste, buttons.cancel)) return false;
    // The LIST screen redraws its page over what is left of the box.
    dialog.KeepScreen();

    ClearDialogText(tk, box, buttons.paste.x1);
    ui::DrawText(tk, kDialogTextX, kLine1Y, "WAIT - Doing Paste ......", kDialogText);
    ui::DrawText(tk, kDialogTextX, kLine2Y, "Click/Hit any key to stop", kDialogText);
    std::string progress(kPastedLabel);
    progress += ui::RightAligned(0, kCountCells);
    progress += "  of  ";
    progress += std::to_string(n);
    ui::DrawText(tk, kDialogTextX, kCountLineY, progress, kDialogText);
    ui::FlushInput(tk);
    run = PasteMarkedItems(s);
  }
  // The CurrentRecord is HomeItem's again, as the LIST screen had it before.
  const int16_t home_slot = s.list->Entry(home_item);
  if (store::IsStoredSlot(s.db, home_slot)) store::ReadRecord(s.db, home_slot, s.db.current);
  if (run.passed_over) ui::Beep(tk);
  return true;
}

}  // namespace listscreen
