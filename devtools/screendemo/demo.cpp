/*
 * Runs an interactive loop on the MAIN screen, with one Demo object holding the editable line and
 * the quit flag. Run waits for input and hands it to HandleKey or HandlePress, which look for the
 * matching button and pass it to Act. Act edits the line, opens the LIST frame, asks the question,
 * ends the demo or just shows a status. The LIST frame waits for input in a loop of its own, so
 * Run goes on only after it returns.
 */
#include "devtools/screendemo/demo.h"

#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace screendemo {
namespace {

using ui::Button;
using ui::Toolkit;

struct Demo {
  Toolkit& tk;
  ui::TextField line;
  bool quit = false;

  explicit Demo(Toolkit& toolkit) : tk(toolkit) {
    line.x = 36;
    line.y = 90;
    line.max_length = 48;
    line.text = "Press M (Mod) to edit this line";
  }

  // Gives pointers into the toolkit's layout, not copies, because Act and StatusFor recognise a
  // button by its address. The order counts too: the callers stop at the first button that
  // answers.
  std::vector<Button*> Buttons() {
    std::vector<Button*> all = {&tk.layout.main.dos, &tk.layout.main.help};
    for (Button* b : ui::MainCommandButtons(tk.layout)) all.push_back(b);
    return all;
  }

  void DrawRecordArea() {
    ui::DrawText(tk, 36, 78, "Topic", tk.colours.DimmedText);
    ui::DrawField(tk, line);
    ui::DrawText(tk, 36, 120, "Keys: the capital letters, Del, Esc, F1, F4, arrows",
                 tk.colours.DimmedText);
    ui::DrawText(tk, 36, 134, "Mod edits the line, List shows the LIST frame,",
                 tk.colours.DimmedText);
    ui::DrawText(tk, 36, 148, "File asks a question, Esc or eXit ends the demo.",
                 tk.colours.DimmedText);
  }

  // The item counter is drawn only on a full redraw; the record area and the Ready status follow
  // on both kinds.
  void DrawMain(ui::Redraw redraw) {
    ui::DrawMainScreen(tk, redraw);
    if (redraw == ui::Redraw::kFull) ui::DrawItemCounter(tk, 1, 1);
    DrawRecordArea();
    ui::ShowStatus(tk, ui::status::kReady);
  }

  void EditLine() {
    ui::ShowStatus(tk, ui::status::kModifying);
    ui::EditField(tk, line);
    ui::DrawField(tk, line);
    ui::ShowStatus(tk, ui::status::kReady);
  }

  void ShowList() {
    ui::DrawListScreen(tk);
    tk.list_screen_shown = true;
    ui::ShowStatus(tk, ui::status::kReady);
    Button& main = tk.layout.list.main;
    while (true) {
      ui::FlushInput(tk);
      ui::WaitForInput(tk);
      // Leaves quit unset: Run asks QuitRequested itself on its next pass. Both ways out of this
      // loop clear list_screen_shown and redraw MAIN below.
      if (ui::QuitRequested(tk)) break;  // the window closed
      if (ui::KeyWaiting(tk)) {
        if (ui::AnswersTo(main, ui::ReadKeyCode(tk))) {
          ui::PressButton(tk, main);
          break;
        }
        // A wrong key beeps and keeps the frame open, while a click beside the button is passed
        // over silently.
        ui::Beep(tk);
      } else if (ui::ClickButton(tk, main)) {
        break;
      }
    }
    tk.list_screen_shown = false;
    DrawMain(ui::Redraw::kPartial);
  }

  void AskToLeave() {
    const ui::Box& box = tk.layout.boxes.question;
    ui::DrawBox(tk, box);
    ui::DrawText(tk, 140, 170, "Leave the screen demo?", ui::colour::kBlack);
    ui::ConfineMouse(tk,
                     {static_cast<int16_t>(box.rect.x1 - 1), static_cast<int16_t>(box.rect.y1 - 1),
                      box.rect.x2, box.rect.y2},
                     430, 240, false);
    const ui::Answer answer = ui::AskYesNoCancel(tk);
    const Button& file = tk.layout.main.file;
    // Lifts the limit before the answer is looked at, so the mouse has the whole screen again
    // whichever way this ends.
    ui::ConfineMouse(tk, ui::kWholeScreen, file.x1 + 10, file.y1 + 5, false);
    // Yes skips the redraw, as Run's loop ends next; every other answer restores MAIN.
    if (answer == ui::Answer::kYes) {
      quit = true;
      return;
    }
    DrawMain(ui::Redraw::kPartial);
  }

  void Act(Button& b) {
    ui::MainScreenLayout& m = tk.layout.main;
    if (&b == &m.exit) {
      quit = true;
    } else if (&b == &m.mod) {
      EditLine();
    } else if (&b == &m.list) {
      ShowList();
    } else if (&b == &m.file) {
      ui::ShowStatus(tk, ui::status::kFile);
      AskToLeave();
    } else {
      ui::ShowStatus(tk, StatusFor(b));
    }
  }

  int StatusFor(const Button& b) {
    ui::MainScreenLayout& m = tk.layout.main;
    struct {
      const Button* button;
      int status;
    } const table[] = {
        {&m.dos, ui::status::kDos},
        {&m.help, ui::status::kHelping},
        {&m.add, ui::status::kAdding},
        {&m.get, ui::status::kGetting},
        {&m.previous, ui::status::kFullyRetraced},
        {&m.next, ui::status::kFullyRetraced},
        {&m.join, ui::status::kWait},
        {&m.paste, ui::status::kPasting},
        {&m.del, ui::status::kDeleting},
        {&m.search, ui::status::kSearching},
        {&m.brk, ui::status::kBreaking},
        {&m.exec, ui::status::kExec},
    };
    for (const auto& row : table) {
      if (row.button == &b) return row.status;
    }
    // A button without a row in the table shows Ready.
    return ui::status::kReady;
  }

  void HandleKey(ui::KeyCode code) {
    // Esc and F6 are taken before the buttons are searched, so no button can answer to them here.
    if (code == ui::keycode::kEsc) {
      quit = true;
      return;
    }
    if (code == ui::keycode::kF6) {  // the editor's clipboard can be emptied from here too
      tk.clipboard.text.clear();
      ui::ShowClipboard(tk);
      return;
    }
    for (Button* b : Buttons()) {
      if (ui::AnswersTo(*b, code)) {
        ui::PressButton(tk, *b);
        Act(*b);
        return;
      }
    }
    ui::Beep(tk);
  }

  void HandlePress() {
    tk.selection = false;
    for (Button* b : Buttons()) {
      if (ui::ClickButton(tk, *b)) {
        // Cleared before Act, which may stay in the LIST loop or the question for long.
        b->clicked = false;
        Act(*b);
        return;
      }
    }
  }
};

}  // namespace

int Run(Toolkit& tk) {
  Demo demo(tk);
  demo.DrawMain(ui::Redraw::kFull);
  while (!demo.quit) {
    ui::FlushInput(tk);
    ui::WaitForInput(tk);
    if (ui::QuitRequested(tk)) break;  // the window closed
    // Input that is not a key is treated as a mouse press.
    if (ui::KeyWaiting(tk)) {
      demo.HandleKey(ui::ReadKeyCode(tk));
    } else {
      demo.HandlePress();
    }
  }
  return 0;
}

}  // namespace screendemo
