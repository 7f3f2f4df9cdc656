/*
 * Runs the box that compiles pick lists one after another. RunCompilePickLists waits for a button,
 * turns it into a PickKind and hands CompilePickList a ProgressBox, through which the compile
 * shows its count and asks whether to stop. Afterwards waiting input is dropped and the compile
 * box is drawn again over the progress box, unless a failure ends the loop.
 */
#include "retrieval/pick_compile_panel.h"

#include <array>
#include <string>

#include "retrieval/pick_list.h"
#include "store/database.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace retrieval {
namespace {

constexpr char kReturnTriangle = '\x10';

// The progress box, drawn over the compile box; a key or click stops the gathering.
class ProgressBox : public CompileProgress {
 public:
  ProgressBox(session::Session& s, PickKind kind) : tk_(s.tk()) {
    const ui::Box& box = tk_.layout.boxes.plain[9];
    x_ = box.rect.x1 + 8;
    y_ = box.rect.y1 + 8;
    ui::PointerHidden hidden(tk_);
    ui::DrawBox(tk_, box);
    const uint8_t c = tk_.colours.TextColor;
    ui::DrawText(tk_, x_, y_, "Click/Hit any key to stop", c);
    std::string file = "Compiling to ";
    file += store::DatabaseFileName(s.db, PickListExtension(kind));
    ui::DrawText(tk_, x_, y_ + 14, file, c);
    ShowDone(0);
  }
  // The compile asks this before it counts each record, so a stop takes effect between records and
  // never within one.
  bool Interrupted() override { return ui::InputWaiting(tk_); }
  void ShowDone(int done) override {
    // The count is padded to five places, so the line stays 25 characters long up to 99999 and
    // each drawing erases the whole of the one before. The compile reports full hundreds only:
    // after 250 records the line still says 200.
    std::string line = "Pass 1 of 1:   ";
    line += ui::RightAligned(done, 5);
    line += " done";
    ui::PointerHidden hidden(tk_);
    ui::EraseCells(tk_, x_, y_ + 28, static_cast<int>(line.size()));
    ui::DrawText(tk_, x_, y_ + 28, line, tk_.colours.TextColor);
  }

 private:
  ui::Toolkit& tk_;
  int x_ = 0, y_ = 0;
};

void DrawCompileBox(ui::Toolkit& tk) {
  const ui::Box& box = tk.layout.boxes.compile_pick_lists;
  auto& b = tk.layout.dialogs.compile_pick_lists;
  ui::PointerHidden hidden(tk);
  ui::DrawBox(tk, box);
  const uint8_t c = tk.colours.TextColor;
  const int x = box.rect.x1 + 12, y = box.rect.y1 + 8;
  ui::DrawText(tk, x, y, "Compile PickLists", tk.colours.MessageColor);
  ui::DrawText(tk, x, y + 14, "Compiles keyword lists to diskfile from", c);
  ui::DrawText(tk, x, y + 26, "KEY field, TOPIC, both or entire record", c);
  const int right = b.key.x2 + 14;
  // The text runs down beside the buttons: two lines at 2 and 12 below the top of Key, a gap of 4,
  // then the four dimmed lines at 26, 36, 46 and 56.
  int line = b.key.y1 + 2;
  for (const char* text :
       {"Files share directory and", "name of database and have", "extension PLK/PLT/PLB/PLG"}) {
    ui::DrawText(tk, right, line, text, c);
    line += 10;
  }
  line += 4;
  for (const char* text : {"Key    for Key field only", "Topic  for     Topic only",
                           "Both   for both the above", "Global for  entire record"}) {
    ui::DrawText(tk, right, line, text, tk.colours.DimmedText);
    line += 10;
  }
  std::string ret = "Return";
  ret += kReturnTriangle;
  // Set from the right: seven characters of 8 pixels and a gap of 10 put the start 66 pixels left
  // of Cancel.
  ui::DrawText(tk, b.cancel.x1 - 8 * static_cast<int>(ret.size()) - 10, b.cancel.y1 + 8, ret, c);
  for (const ui::Button* button : {&b.key, &b.topic, &b.both, &b.global, &b.cancel}) {
    ui::DrawButton(tk, *button);
  }
}

}  // namespace

void RunCompilePickLists(session::Session& s) {
  ui::Toolkit& tk = s.tk();
  auto& b = tk.layout.dialogs.compile_pick_lists;
  const ui::Box& box = tk.layout.boxes.compile_pick_lists;
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
  DrawCompileBox(tk);
  dialog.Confine({(b.cancel.x1 + b.cancel.x2) / 2, (b.cancel.y1 + b.cancel.y2) / 2});
  ui::Button* const buttons[] = {&b.key, &b.topic, &b.both, &b.global, &b.cancel};
  for (;;) {
    ui::Button* chosen = dialog.WaitForButton(buttons);
    if (chosen == nullptr || chosen == &b.cancel) return;
    PickKind kind = PickKind::kKey;
    if (chosen == &b.topic) kind = PickKind::kTopic;
    if (chosen == &b.both) kind = PickKind::kBoth;
    if (chosen == &b.global) kind = PickKind::kGlobal;
    // Cleared before each compile, since the test below would otherwise end the box for a failure
    // left from earlier.
    s.pick_list_failed = false;
    bool failed = false;
    {
      // The pointer stays in sight while the compile runs: a click stops it.
      ProgressBox progress(s, kind);
      failed = CompilePickList(s.db, kind, s.settings.Exclude, *s.shell, &progress).failed;
    }
    // Removes the key or click that stopped the compile, which could otherwise press a button of
    // the box.
    ui::FlushInput(tk);
    // A stopped compile that gathered words is no failure, and the box stays. One stopped before
    // its first word leaves an empty list, which CompilePickList reports as a failed read, so the
    // box closes.
    if (failed || s.pick_list_failed || !store::IsUsable(s.db)) return;
    DrawCompileBox(tk);
  }
}

}  // namespace retrieval
