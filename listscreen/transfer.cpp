/*
 * Shows a box that copies every marked record into a named database and, if its check box is
 * ticked, then deletes the same records from the open one. TransferMarked builds one TransferBox,
 * whose Run draws the box, lets Ask loop over keys and clicks until a choice is made, and calls
 * Transfer only after "Transfer" was chosen. The name field, the tick and the result are members
 * shared by these steps. Copying comes strictly before deleting, and a failed or stopped copy, an
 * unticked box or a refusal at the last question ends the run with the source records kept.
 */
#include "listscreen/transfer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/text.h"
#include "listscreen/delete_marked.h"
#include "store/copy_records.h"
#include "ui/box_text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/key_code.h"
#include "ui/text_field.h"

namespace listscreen {

using ui::ClearBoxRows;
using ui::DrawBoxTitle;
using ui::DrawCount;
namespace {

namespace kc = ui::keycode;

// The box (24, 185)-(418, 325) and its rows: title, name field, four lines of help, the check
// box with its caption. The buttons stand right of the help lines.
constexpr int kLeft = 36;
constexpr int kTitleRow = 190, kFieldRow = 205;
constexpr int kHelpRows[] = {222, 234, 246, 258};
constexpr int kCheckRow = 292;
// With kLeft 36 and kCheckRow 292 this is (36, 290)-(46, 300), so the 8-pixel "X" drawn one pixel
// in, at (37, 291), stays clear of the outline.
constexpr ui::Rect kCheckBox{kLeft, kCheckRow - 2, kLeft + 10, kCheckRow + 8};
constexpr int kCaptionX = kLeft + 16;
// A click anywhere on the check box's line toggles it, as far as the buttons.
constexpr ui::Rect kCheckLine{kLeft, kCheckRow - 3, 315, kCheckRow + 10};
constexpr int kTargetLength = 44;
// Where the progress and the closing messages go.
constexpr int kFirstRow = 234, kSecondRow = 246, kThirdRow = 258;

class TransferBox {
 public:
  // tk_ is declared before box_ and buttons_ because both are initialised through it; reordering
  // the members would break that.
  TransferBox(session::Session& s, int home_item)
      : s_(s),
        tk_(s.tk()),
        box_(tk_.layout.boxes.transfer),
        buttons_(tk_.layout.dialogs.transfer),
        home_(home_item),
        marked_(s.marks->CountMarked(s.list->count)) {
    field_.max_length = kTargetLength;
    field_.x = kLeft;
    field_.y = kFieldRow;
    // A carried name longer than 44 characters is cut to its first 44, so the text starts within
    // max_length.
    field_.text = s.carried.transfer_destination.substr(
        0, std::min<std::size_t>(kTargetLength, s.carried.transfer_destination.size()));
  }

  TransferResult Run() {
    // The dialog lives until Run returns, so the copying, the deletion and their messages all
    // appear while the box is open.
    ui::Dialog dialog(tk_, box_.rect, ui::Dialog::Under::kRestore);
    DrawAll();
    const ui::Button& cancel = buttons_.cancel;
    dialog.Confine({(cancel.x1 + cancel.x2) / 2, (cancel.y1 + cancel.y2) / 2});
    const ui::Button& trans = tk_.layout.list.trans;
    dialog.ReleaseAt({(trans.x1 + trans.x2) / 2, (trans.y1 + trans.y2) / 2});
    if (Ask()) Transfer();
    return result_;
  }

 private:
  void DrawAll() {
    ui::DrawBox(tk_, box_);
    DrawBoxTitle(tk_, box_.rect, kTitleRow, "Transfer/Copy all selected records");
    ui::DrawField(tk_, field_);
    const uint8_t text = tk_.colours.BasicBackGround;
    constexpr const char* kHelp[] = {
        "Edit database Path\\Name (no .Ext)", "that you want to transfer or copy",
        "to, then click Transfer or type T", "Destination can be a NEW database"};
    // Text and row are paired by index, so a help line added to kHelp needs a row in kHelpRows
    // too.
    for (std::size_t i = 0; i < std::size(kHelp); ++i) {
      ui::DrawText(tk_, kLeft, kHelpRows[i], kHelp[i], text);
    }
    DrawCheckBox();
    ui::DrawText(tk_, kCaptionX, kCheckRow, "DELETE SOURCE RECORDS?   (\x11\xd9)",
                 ui::colour::kRed);
  }

  void DrawCheckBox() {
    ui::PointerHidden hidden(tk_);
    // The fill wipes the old "X", which is how unticking becomes visible.
    ui::FillRect(tk_, kCheckBox, tk_.colours.BasicBackGround);
    ui::DrawRectangle(tk_, kCheckBox, tk_.colours.UnderLines);
    if (delete_source_)
      ui::DrawText(tk_, kCheckBox.x1 + 1, kCheckBox.y1 + 1, "X", tk_.colours.TextColor);
  }

  void Toggle() {
    delete_source_ = !delete_source_;
    DrawCheckBox();
  }

  void Edit() {
    // The exit code is ignored: however the edit ends, the text is kept and carried on, even if
    // the box is cancelled later.
    ui::EditField(tk_, field_);
    tk_.click_column = ui::kNone16;
    ui::DrawField(tk_, field_);
    s_.carried.transfer_destination = field_.text;
  }

  // Until "Transfer" (true) or "Cancel" (false).
  bool Ask() {
    ui::Button* const all[] = {&buttons_.edit, &buttons_.transfer, &buttons_.cancel};
    for (;;) {
      for (ui::Button* b : all) b->clicked = false;
      tk_.selection = false;
      ui::WaitForInput(tk_);
      // Tested before any key or click is looked at, so a quit request counts as "Cancel".
      if (ui::QuitRequested(tk_)) return false;
      ui::Button* chosen = nullptr;
      if (ui::KeyWaiting(tk_)) {
        const ui::KeyCode code = ui::ReadKeyCode(tk_);
        // Enter is handled ahead of the buttons, so it toggles the tick and never starts the
        // transfer.
        if (code == kc::kEnter) {
          Toggle();
          continue;
        }
        for (ui::Button* b : all) {
          if (ui::AnswersTo(*b, code)) chosen = b;
        }
        if (chosen == nullptr) continue;
        ui::PressButton(tk_, *chosen);
      } else if (ui::ClickInside(tk_.mouse, kCheckLine)) {
        Toggle();
        continue;
      } else {
        for (ui::Button* b : all) {
          if (ui::ClickButton(tk_, *b)) chosen = b;
        }
        if (chosen == nullptr) continue;
      }
      if (chosen == &buttons_.cancel) return false;
      if (chosen == &buttons_.transfer) return true;
      // Only "Edit" is left here, and the loop then goes on: finishing the name does not start the
      // copy.
      Edit();
    }
  }

  // The text area left of the buttons, below the name field.
  void ClearText() {
    // Clears from row 217 (205 + 12) down, so the help, check box and caption go while the name
    // stays readable; the right edge stops one pixel short of the buttons.
    ClearBoxRows(tk_,
                 ui::Rect{box_.rect.x1, box_.rect.y1, static_cast<int16_t>(buttons_.edit.x1 - 1),
                          box_.rect.y2},
                 kFieldRow + 12, box_.rect.y2 - 4);
  }

  // "WAIT - ..." and "Done     0 of     n"; gives where the count goes.
  int ShowProgress(const char* wait) {
    ClearText();
    const uint8_t text = tk_.colours.BasicBackGround;
    ui::DrawText(tk_, kLeft, kFirstRow, wait, text);
    ui::DrawText(tk_, kLeft, kSecondRow, "Done ", text);
    // "Done " fills five 8-pixel cells, so the count starts at 36 + 40 = 76 and, being five cells
    // wide itself, " of " follows at 116.
    const int count_x = kLeft + 5 * 8;
    DrawCount(tk_, count_x, kSecondRow, 0, text);
    std::string of = " of ";
    of += ui::RightAligned(marked_, 5);
    ui::DrawText(tk_, count_x + 5 * 8, kSecondRow, of, text);
    return count_x;
  }

  void ShowLines(std::initializer_list<std::pair<const char*, uint8_t>> lines) {
    ClearText();
    int row = kFirstRow;
    for (const auto& [line, colour] : lines) {
      ui::DrawText(tk_, kLeft, row, line, colour);
      row += 12;
    }
  }

  // The next key or click: false for Esc, C or a click on "Cancel".
  bool GoOn() {
    buttons_.cancel.clicked = false;
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return false;
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      return code != kc::kEsc && code != 'C';
    }
    return !ui::ClickButton(tk_, buttons_.cancel);
  }

  void WaitForAnyInput() {
    ui::WaitForInput(tk_);
    if (ui::KeyWaiting(tk_)) ui::ReadKeyCode(tk_);
  }

  void Transfer() {
    const int count_x = ShowProgress("WAIT - Copying over...");
    const uint8_t text = tk_.colours.BasicBackGround;
    std::vector<int16_t> slots;
    const session::ItemList& list = *s_.list;
    // The last mark can lie beyond the list's end: with last_marked 12 and count 8, only positions
    // 1 to 8 are looked at.
    const int last = std::min(s_.marks->last_marked, list.count);
    for (int i = 1; i <= last; ++i) {
      if (s_.marks->Marked(i)) slots.push_back(list.Entry(i));
    }
    store::CopyHooks hooks;
    // Only asks whether input is waiting and does not read it, so the event is still pending when
    // CopyRecords returns.
    hooks.stop = [&] { return ui::InputWaiting(tk_); };
    hooks.progress = [&](int copied) { DrawCount(tk_, count_x, kSecondRow, copied, text); };
    // Trimming and upper-casing apply to this call only; the field and the carried name stay as
    // typed.
    const store::CopyResult copy =
        store::CopyRecords(s_.db, config::UpperCase(config::TrimRight(field_.text)), slots, hooks);
    // Set before the first return, so a failed copy also reports the unchanged home position.
    result_.home_item = home_;
    if (copy.failure == store::CopyFailure::kSourceFailed) return;  // reported by the store
    if (!copy.ok()) {
      ShowLines({{store::CopyFailureMessage(copy.failure).data(), ui::colour::kRed},
                 {"Click/Hit any key to continue", text}});
      ui::Beep(tk_);
      WaitForAnyInput();
      return;
    }
    result_.copied = true;
    // Records a stopped copy did not reach stay where they are, and so do the ones it did.
    // The key or click that stopped it has done its work: it must not also answer the box
    // that says so before anyone could read it.
    if (copy.stopped) {
      // Dropping the tick sends a stopped copy into the branch below, which returns before the
      // deletion.
      delete_source_ = false;
      ui::FlushInput(tk_);
    }
    if (!delete_source_) {
      ShowLines({{"DONE - Deletion not requested", text}, {"Click/Hit any key to continue", text}});
      WaitForAnyInput();
      return;
    }
    ShowLines({{"DONE -- If you do NOT want to", text},
               {"delete click Cancel/hit C/Esc", text},
               {"Anything else to continue....", text}});
    // Declining here leaves a plain copy: copied is true, deleted stays false.
    if (!GoOn()) return;
    const int delete_x = ShowProgress("WAIT - Deleting...");
    // The deletion works from the session's marks, not from the slots gathered above, so the marks
    // must not change between the two steps.
    const DeleteMarkedResult deleted = DeleteMarkedRecords(
        s_, home_, [&](int n) { DrawCount(tk_, delete_x, kSecondRow, n, text); });
    result_.deleted = true;
    // Removing items can shift the home item, so the position passed in is replaced by the one the
    // deletion gives back.
    result_.home_item = deleted.home_item;
    if (s_.shell) s_.shell->RedrawCaption();
  }

  session::Session& s_;
  ui::Toolkit& tk_;
  const ui::Box& box_;
  // Not const, because Ask and GoOn reset the clicked flags of these layout buttons.
  decltype(ui::DialogButtons::transfer)& buttons_;
  int home_;
  int marked_;
  ui::TextField field_;
  // Starts unticked for each box, so deletion has to be asked for every time.
  bool delete_source_ = false;
  TransferResult result_;
};

}  // namespace

TransferResult TransferMarked(session::Session& s, int home_item) {
  TransferBox box(s, home_item);
  return box.Run();
}

}  // namespace listscreen
