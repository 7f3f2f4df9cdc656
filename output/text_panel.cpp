// The Text panel: Make, View, Print and Erase on the Database's listing, until Cancel.
#include "output/text_panel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "output/listing_programs.h"
#include "output/listing_writer.h"
#include "session/session.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace output {
namespace {

constexpr uint8_t kBoxText = 0, kBoxWarning = 4;  // black, red on the box face
constexpr int kTitleY = 145;
// The four lines of DrawPanel fall at 160, 176, 192 and 208.
constexpr int kLinesX = 244, kFirstLineY = 160, kLineStep = 16;
constexpr int kReturnY = 238;

// The kind question's double frame, around "Select/Cancel" and the Item and Full buttons.
constexpr ui::Rect kKindFrame{256, 158, 375, 240};
constexpr int kKindTextY = 168;

// The progress box and its three lines.
constexpr int kProgressBox = 12;
constexpr int kProgressTextX = 41, kProgressLine1Y = 298, kProgressLine2Y = 318,
              kProgressLine3Y = 338;
constexpr std::string_view kDoneLabel = "Done ";
// The width of both figures in the progress line. ShowDone wipes and redraws exactly this many
// cells, so the constructor has to lay out the count with the same width.
constexpr int kCountCells = 5;

// The title centred between two rules across the box.
void DrawTitle(ui::Toolkit& tk, const ui::Rect& box, std::string_view title) {
  const int width = 8 * static_cast<int>(title.size());
  // Characters are 8 pixels wide. The rules stop 6 pixels from the title's first and last columns;
  // the right one adds 5 because x + width is already one past the text.
  const int x = (box.x1 + box.x2 - width) / 2;
  ui::DrawLine(tk, box.x1 + 10, kTitleY + 3, x - 6, kTitleY + 3, kBoxText);
  ui::DrawLine(tk, x + width + 5, kTitleY + 3, box.x2 - 10, kTitleY + 3, kBoxText);
  ui::DrawText(tk, x, kTitleY, title, kBoxText);
}

void DrawPanel(session::Session& s) {
  ui::Toolkit& tk = s.tk();
  const ui::Box& box = tk.layout.boxes.listing_menu;
  ui::PointerHidden hidden(tk);
  ui::DrawBox(tk, box);
  DrawTitle(tk, box.rect, "Text");
  std::string print = "PRINT a listing   (";
  print += '\x1a';
  print += "PRN: device)";
  const std::array<std::pair<std::string, uint8_t>, 4> lines{{
      {"MAKE  a listing   (simple ASCII)", kBoxText},
      {"VIEW  in a window (whole screen)", kBoxWarning},
      {print, kBoxText},
      // "DBasName" stands in the text as it is, as in the open-failure question.
      {"ERASE the listing (DBasName.LST)", kBoxWarning},
  }};
  int y = kFirstLineY;
  for (const auto& [text, colour] : lines) {
    ui::DrawText(tk, kLinesX, y, text, colour);
    y += kLineStep;
  }
  std::string back = "Return to screen ";
  back += '\x10';
  const ui::Button& cancel = tk.layout.dialogs.listing.cancel;
  // Placed from the button leftwards: 18 characters take 144 pixels and 8 more are the gap, so the
  // text starts 152 pixels left of Cancel.
  ui::DrawText(tk, cancel.rect().x1 - 8 - 8 * static_cast<int>(back.size()), kReturnY, back,
               kBoxText);
}

// The screen as it stands under the panel, after an outside program had the display.
void RedrawScreen(session::Session& s) {
  // The order is back to front: the main screen, the record on it if that screen exists, and the
  // panel last, since a full redraw would cover it.
  ui::DrawMainScreen(s.tk(), ui::Redraw::kFull);
  session::MarkRecordAreaDrawnOver(s, session::activity::kNone);
  if (s.screens.main) s.screens.main->ShowRecord();
  DrawPanel(s);
}

// The kind question: the next single event decides; anything but I or F chooses nothing.
std::optional<ListingKind> AskKind(session::Session& s) {
  ui::Toolkit& tk = s.tk();
  auto& b = tk.layout.dialogs.listing;
  {
    ui::PointerHidden hidden(tk);
    // The frame is painted straight over the panel and nothing here takes it away again;
    // MakeOrPrint redraws the panel on every path after the question.
    ui::FillRect(tk, kKindFrame, tk.colours.ButtonColor);
    ui::DrawRectangle(tk, kKindFrame, kBoxWarning);
    ui::DrawRectangle(
        tk,
        {static_cast<int16_t>(kKindFrame.x1 + 2), static_cast<int16_t>(kKindFrame.y1 + 2),
         static_cast<int16_t>(kKindFrame.x2 - 2), static_cast<int16_t>(kKindFrame.y2 - 2)},
        kBoxWarning);
    constexpr std::string_view kAsk = "Select/Cancel";
    // The 13 characters take 104 pixels, so x is (256 + 375 + 1 - 104) / 2 = 264, which leaves 8
    // pixels inside the frame on both sides.
    const int x = (kKindFrame.x1 + kKindFrame.x2 + 1 - 8 * static_cast<int>(kAsk.size())) / 2;
    ui::DrawText(tk, x, kKindTextY, kAsk, kBoxText);
    ui::DrawButton(tk, b.item);
    ui::DrawButton(tk, b.full);
  }
  b.item.clicked = b.full.clicked = false;
  ui::WaitForInput(tk);
  // Tested before any input is read, since a quit request is no answer. It counts as no choice,
  // and RunTextPanel then sees the request itself and returns.
  if (ui::QuitRequested(tk)) return std::nullopt;
  // A key settles the question here, even one that fits neither button; the mouse is looked at
  // only when no key is waiting.
  if (ui::KeyWaiting(tk)) {
    const ui::KeyCode code = ui::ReadKeyCode(tk);
    if (ui::AnswersTo(b.item, code)) {
      ui::PressButton(tk, b.item);
      return ListingKind::kItem;
    }
    if (ui::AnswersTo(b.full, code)) {
      ui::PressButton(tk, b.full);
      return ListingKind::kFull;
    }
    return std::nullopt;
  }
  if (ui::ClickButton(tk, b.item)) return ListingKind::kItem;
  if (ui::ClickButton(tk, b.full)) return ListingKind::kFull;
  return std::nullopt;
}

// "WAIT - Making Full List..." and its count in a box below the panel.
class ProgressBox final : public ListingProgress {
 public:
  ProgressBox(session::Session& s, ListingKind kind, ListingUse use)
      : tk_(s.tk()),
        box_(tk_.layout.boxes.plain[kProgressBox]),
        dialog_(tk_, box_.rect, ui::Dialog::Under::kRestore) {
    std::string wait = "WAIT - ";
    wait += use == ListingUse::kFile ? "Making " : "Printing ";
    wait += kind == ListingKind::kFull ? "Full" : "Item";
    wait += " List...";
    std::string done(kDoneLabel);
    // The count starts at 0 and the total is fixed now; later only the count's cells are redrawn.
    done += ui::RightAligned(0, kCountCells);
    done += " of ";
    done += ui::RightAligned(ListingTotal(s, kind), kCountCells);
    ui::PointerHidden hidden(tk_);
    ui::DrawBox(tk_, box_);
    ui::DrawText(tk_, kProgressTextX, kProgressLine1Y, wait, kBoxText);
    ui::DrawText(tk_, kProgressTextX, kProgressLine2Y, done, kBoxText);
    ui::DrawText(tk_, kProgressTextX, kProgressLine3Y, "Click/Hit any key to cancel", kBoxText);
  }

  void ShowDone(int records) override {
    // The count follows the five characters of the label: x is 41 + 40 = 81, and the wiped strip
    // runs from 81 to 120, rows 318 to 325.
    const int x = kProgressTextX + 8 * static_cast<int>(kDoneLabel.size());
    ui::PointerHidden hidden(tk_);
    ui::FillRect(
        tk_,
        {static_cast<int16_t>(x), static_cast<int16_t>(kProgressLine2Y),
         static_cast<int16_t>(x + 8 * kCountCells - 1), static_cast<int16_t>(kProgressLine2Y + 7)},
        tk_.colours.ButtonColor);
    ui::DrawText(tk_, x, kProgressLine2Y, ui::RightAligned(records, kCountCells), kBoxText);
  }

  bool Interrupted() override {
    if (!ui::InputWaiting(tk_)) return false;
    // The key or click is used up here, so the next call gives false unless more input arrives.
    // The code that asks must act on the first true.
    ui::FlushInput(tk_);
    return true;
  }

 private:
  // Members are initialised in this order: box_ is found through tk_, and dialog_ needs both, so
  // the order must stay.
  ui::Toolkit& tk_;
  const ui::Box& box_;
  ui::Dialog dialog_;
};

// Make or Print: refused with a beep when there is nothing to list.
void MakeOrPrint(session::Session& s, ListingUse use) {
  ui::Toolkit& tk = s.tk();
  // Checked before the kind question, while the panel is still whole, so this refusal needs no
  // redraw.
  if (store::LiveCount(s.db) == 0) {
    ui::Beep(tk);
    return;
  }
  const std::optional<ListingKind> kind = AskKind(s);
  // An Item list is made from s.list, so an empty one is refused with a beep; a cancelled question
  // stays silent. Both then redraw the panel to cover the question's frame.
  if (kind == ListingKind::kItem && s.list->count == 0) {
    ui::Beep(tk);
  }
  if (!kind || (kind == ListingKind::kItem && s.list->count == 0)) {
    DrawPanel(s);
    return;
  }
  // Input left over from the question would make Interrupted() true at its first check and cancel
  // the listing at once.
  ui::FlushInput(tk);
  s.output_failed = false;
  bool left_graphics = false;
  {
    // The inner block ends the progress box before anything is redrawn. Its dialog restores what
    // lay under it, and doing that later would put old picture over the new panel.
    ProgressBox progress(s, *kind, use);
    if (use == ListingUse::kFile) {
      WriteListing(s, *kind, use, progress);
    } else {
      left_graphics = PrintListing(s, *kind, progress).left_graphics;
    }
  }
  // Only printing can set this. The whole screen is then rebuilt; otherwise redrawing the panel is
  // enough to remove the kind question.
  if (left_graphics) {
    RedrawScreen(s);
  } else {
    DrawPanel(s);
  }
}

void View(session::Session& s) {
  // A refusal leaves the picture as it was and only beeps. The other two outcomes rebuild the
  // screen, and a program that could not run beeps after that.
  switch (ViewListing(s)) {
    case ViewOutcome::kRefused:
      ui::Beep(s.tk());
      return;
    case ViewOutcome::kCannotRun:
      RedrawScreen(s);
      ui::Beep(s.tk());
      return;
    case ViewOutcome::kShown:
      RedrawScreen(s);
      return;
  }
}

}  // namespace

void RunTextPanel(session::Session& s) {
  ui::Toolkit& tk = s.tk();
  const ui::Box& box = tk.layout.boxes.listing_menu;
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
  DrawPanel(s);
  auto& b = tk.layout.dialogs.listing;
  dialog.Confine({b.make.rect().x1 + 45, b.make.rect().y1 + 12});
  // The choice is recognised by address, so these must point at the layout's own buttons; b has to
  // stay a reference, as a copy would never match.
  const std::array<ui::Button*, 5> buttons{&b.make, &b.view, &b.print, &b.erase, &b.cancel};
  for (;;) {
    // Keys and clicks made while the last action ran are dropped, so they cannot choose the next
    // one.
    ui::FlushInput(tk);
    ui::Button* chosen = dialog.WaitForButton(buttons);
    // A quit request wins even over a button chosen in the same wait, so no action starts after
    // it.
    if (chosen == nullptr || chosen == &b.cancel || ui::QuitRequested(tk)) return;
    if (chosen == &b.make) {
      MakeOrPrint(s, ListingUse::kFile);
    } else if (chosen == &b.print) {
      MakeOrPrint(s, ListingUse::kPrint);
    } else if (chosen == &b.view) {
      View(s);
    } else if (chosen == &b.erase && !EraseListing(s)) {
      // Reached only when Erase was chosen and EraseListing gave false; a successful erase makes
      // no sound.
      ui::Beep(tk);
    }
  }
}

}  // namespace output
