/*
 * Draws the pick-list chooser and runs its input loop. Run shows the keyword lines and the
 * choices, then turns a key or click into a button. A kind whose file exists goes to
 * RunPickViewer, which works on the same lines_, and the end of the viewer also ends the chooser.
 * Whether a file exists is asked of DOS at each drawing and again at each choice, so no answer is
 * kept in between.
 */
#include "retrieval/pick_chooser.h"

#include <array>
#include <string>

#include "retrieval/pick_list.h"
#include "retrieval/pick_viewer.h"
#include "store/database.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace retrieval {
namespace {

constexpr int kTextX = 234;
constexpr char kKindMarker = '\x04';

constexpr std::array<const char*, 9> kChooserHelp = {
    "Pick List files are lists", "of words in the database",   "that you can use to set up",
    "more successful Searches.", "Four kinds of Pick files",   "can be generated: use the",
    "button on the List screen", "to create or rebuild them.", "Click/Hit any key to exit"};

class Chooser {
 public:
  Chooser(session::Session& s, KeywordTexts& keywords)
      : s_(s), tk_(s.tk()), b_(s.tk().layout.dialogs.pick_select), lines_(keywords) {}
  bool Run();

 private:
  ui::Button* KindButton(PickKind kind) {
    switch (kind) {
      case PickKind::kKey:
        return &b_.key;
      case PickKind::kTopic:
        return &b_.topic;
      case PickKind::kBoth:
        return &b_.both;
      case PickKind::kGlobal:
        return &b_.global;
    }
    return &b_.key;
  }
  bool Exists(PickKind kind) {
    return s_.db.dos->Exists(store::DatabaseFile(s_.db, PickListExtension(kind)));
  }
  void DrawAll();
  void DrawChoices();
  bool Help();

  session::Session& s_;
  ui::Toolkit& tk_;
  decltype(ui::DialogButtons::pick_select)& b_;
  PickKeywordLines lines_;
};

void Chooser::DrawAll() {
  ui::PointerHidden hidden(tk_);
  ui::DrawBox(tk_, tk_.layout.boxes.plain[2]);
  lines_.Draw(tk_);
  DrawChoices();
}

void Chooser::DrawChoices() {
  // Help calls this without DrawAll, so the pointer has to be hidden here too.
  ui::PointerHidden hidden(tk_);
  ui::DrawPanel(tk_, tk_.layout.panels.pick_viewer_words);
  const uint8_t c = tk_.colours.TextColor;
  ui::DrawText(tk_, kTextX, 88, "Pick Lists", tk_.colours.MessageColor);
  ui::DrawText(tk_, kTextX, 104, "Select a file", c);
  ui::DrawText(tk_, kTextX, b_.help.y1 + 6, "or click Help", c);
  for (const PickKind kind : kPickKinds) {
    const ui::Button* b = KindButton(kind);
    ui::DrawText(tk_, kTextX, b->y1 + 6, std::string(1, kKindMarker), c);
    if (Exists(kind)) {
      ui::DrawText(tk_, kTextX + 12, b->y1 + 6,
                   store::DatabaseFileName(s_.db, PickListExtension(kind)), c);
    } else {
      ui::DrawText(tk_, kTextX + 12, b->y1 + 6, "not available", tk_.colours.DimmedText);
    }
  }
  for (const ui::Button* b : {&b_.help, &b_.key, &b_.topic, &b_.both, &b_.global, &b_.cancel}) {
    ui::DrawButton(tk_, *b);
  }
}

// Until a key or click; false when the program is asked to end.
bool Chooser::Help() {
  {
    ui::PointerHidden hidden(tk_);
    ui::DrawPanel(tk_, tk_.layout.panels.pick_viewer_words);
    int y = 92;
    for (const char* line : kChooserHelp) {
      ui::DrawText(tk_, kTextX, y, line, tk_.colours.TextColor);
      y += 16;
    }
  }
  // Drops input still waiting, so that what opened the help cannot also close it at once.
  ui::FlushInput(tk_);
  ui::WaitForInput(tk_);
  if (ui::QuitRequested(tk_)) return false;
  // The closing key is taken here; left waiting, it would be read by Run as a choice.
  if (ui::KeyWaiting(tk_)) ui::ReadKeyCode(tk_);
  DrawChoices();
  return true;
}

bool Chooser::Run() {
  DrawAll();
  ui::Button* const all[] = {&b_.help, &b_.key, &b_.topic, &b_.both, &b_.global, &b_.cancel};
  for (;;) {
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return false;
    ui::Button* chosen = nullptr;
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      for (ui::Button* b : all) {
        if (ui::AnswersTo(*b, code)) {
          ui::PressButton(tk_, *b);
          chosen = b;
          break;
        }
      }
    } else {
      // The test is against the words panel, not the larger box DrawAll draws: a click outside the
      // panel ends the chooser with true, as Cancel does.
      if (!ui::ClickInside(tk_.mouse, tk_.layout.panels.pick_viewer_words.rect)) return true;
      for (ui::Button* b : all) {
        if (ui::ClickButton(tk_, *b)) {
          chosen = b;
          break;
        }
      }
    }
    // A key that no button answers to, or a click between the buttons, changes nothing.
    if (chosen == nullptr) continue;
    if (chosen == &b_.cancel) return true;
    if (chosen == &b_.help) {
      if (!Help()) return false;
      continue;
    }
    // The button is turned back into its kind by trying each kind's button. For a missing file the
    // break leaves only this inner loop, so after the beep the chooser waits again.
    for (const PickKind kind : kPickKinds) {
      if (chosen != KindButton(kind)) continue;
      if (!Exists(kind)) {
        ui::Beep(tk_);
        break;
      }
      // All four ends leave Run, so the choices are not drawn again after the viewer. False passes
      // a failure or a request to quit on to the caller.
      switch (RunPickViewer(s_, kind, lines_)) {
        case ViewerEnd::kClosed:
        case ViewerEnd::kOutside:
          return true;
        case ViewerEnd::kFailed:
        case ViewerEnd::kQuit:
          return false;
      }
    }
  }
}

}  // namespace

bool RunPickChooser(session::Session& s, KeywordTexts& keywords) {
  return Chooser(s, keywords).Run();
}

}  // namespace retrieval
