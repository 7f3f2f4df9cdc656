/*
 * Lets the user enter the two texts, set the five options and start a replacement, then shows its
 * progress and its count. ReplacePanel::Run is the input loop: it sends box keys and clicks to
 * Act, and the buttons to Edit or Start. Start hands the texts and options to RunReplacement,
 * which reports back through ProgressDisplay. Option changes go into the session at once, but
 * edited texts only when Start is reached, so "Cancel" keeps the former and drops the latter.
 */
#include "retrieval/replace_panel.h"

#include <array>
#include <string>

#include "retrieval/replace_asking.h"
#include "ui/button.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace retrieval {
namespace {

namespace kc = ui::keycode;
namespace ex = ui::edit_exit;

constexpr int kBoxes = 5, kBoxSize = 10;
constexpr int kTextX = 120, kReplaceY = 96, kWithY = 116;
constexpr int kBoxX = 56, kBoxTop = 190, kBoxStep = 16;
// The order must stay that of the option marks, since Marked and Act use the same index.
constexpr std::array<const char*, kBoxes> kLabels{"Search whole database", "Search current List",
                                                  "Find only (no update)", "Case-sensitive match?",
                                                  "Ask before modifying?"};
constexpr std::array<const char*, 7> kHints{"Click Edit to enter text", "F2 to keep, Esc to abort",
                                            "Click boxes or Tab/Enter", "to alter replace options",
                                            "NB: Truncation may occur", "if replacement is longer",
                                            "\"Ok\" to start.."};

// Both corners belong to the box: box 2 runs from (56, 222) to (65, 231).
ui::Rect BoxRect(int box) {
  const int y = kBoxTop + box * kBoxStep;
  return {static_cast<int16_t>(kBoxX), static_cast<int16_t>(y),
          static_cast<int16_t>(kBoxX + kBoxSize - 1), static_cast<int16_t>(y + kBoxSize - 1)};
}

// Shows the run in the panel where the texts stood, and passes questions on to AskAboutMatch. It
// keeps the last reported record count, because Show repaints the whole box after each question
// and has to put that line back.
class ProgressDisplay : public ReplaceDisplay {
 public:
  explicit ProgressDisplay(session::Session& s) : s_(s), tk_(s.tk()) { Show(); }
  // Input of either sort stops the run, as the box tells the user; SearchField asks this before
  // each search of a field.
  bool Interrupted() override { return ui::InputWaiting(tk_); }
  // Whichever of asking and finding only made the run ask, the progress box comes back after.
  ReplaceAnswer Ask(const ReplaceMatch& m) override {
    const ReplaceAnswer answer = AskAboutMatch(s_, m, pointer_);
    Show();
    return answer;
  }
  void ShowDone(int done) override {
    done_ = done;
    Line(3, "Records done-" + std::to_string(done));
  }
  void ShowUpdated(int updated) override { Line(4, std::to_string(updated) + " UPDATED"); }
  void Show() {
    ui::PointerHidden hidden(tk_);
    ui::DrawPanel(tk_, tk_.layout.panels.replace_texts);
    Line(0, "WAIT: SEARCHING...");
    Line(1, "Click/Hit any key");
    Line(2, "to abort searching");
    Line(3, "Records done-" + std::to_string(done_));
  }
  void Line(int n, const std::string& text) {
    ui::PointerHidden hidden(tk_);
    ui::EraseCells(tk_, 48, 86 + 16 * n, 30);
    ui::DrawText(tk_, 48, 86 + 16 * n, text, tk_.colours.TextColor);
  }

 private:
  session::Session& s_;
  ui::Toolkit& tk_;
  AskingPointer pointer_;
  int done_ = 0;
};

class ReplacePanel {
 public:
  explicit ReplacePanel(session::Session& s) : s_(s), tk_(s.tk()) {
    // Asking is switched on each time the panel opens, whatever the last run used; the other marks
    // are taken over as the session carries them.
    s_.carried.replace_marks[4] = 1;
    options_ = OptionsFromMarks(s_.carried.replace_marks);
    replace_.x = with_.x = kTextX;
    replace_.y = kReplaceY;
    with_.y = kWithY;
    replace_.max_length = with_.max_length = kReplaceTextWidth;
    replace_.text = s_.replace_texts.replace;
    with_.text = s_.replace_texts.with;
  }
  ReplaceOutcome Run();

 private:
  // Read from the options and not from the carried marks, so that boxes 0 and 1 always show as
  // opposites.
  bool Marked(int box) const {
    return MarksFromOptions(options_)[static_cast<std::size_t>(box)] != 0;
  }
  void DrawAll();
  void DrawBox(int box);
  void DrawTexts();
  void MoveCursor(int to);
  void Act(int box);
  void Edit();
  // The closing quote stands in the cell after the text; it goes while the text is edited.
  void HideClosingQuote(const ui::TextField& f);
  ui::Rect TextsRect() const;
  ReplaceOutcome Start();

  session::Session& s_;
  ui::Toolkit& tk_;
  ReplaceOptions options_;
  int cursor_ = 0;
  ui::TextField replace_, with_;
};

void ReplacePanel::DrawTexts() {
  ui::PointerHidden hidden(tk_);
  const uint8_t c = tk_.colours.TextColor;
  ui::DrawText(tk_, 48, kReplaceY, "Replace:", c);
  ui::DrawText(tk_, 48, kWithY, "With:", c);
  for (const ui::TextField* f : {&replace_, &with_}) {
    // 64 cells: the opening quote, up to 62 characters and the closing quote. Erasing them all
    // removes what a longer text left.
    ui::EraseCells(tk_, f->x - 8, f->y, kReplaceTextWidth + 2);
    ui::DrawText(tk_, f->x - 8, f->y, "\"" + f->text + "\"", c);
  }
}

void ReplacePanel::DrawBox(int box) {
  const ui::Rect r = BoxRect(box);
  ui::PointerHidden hidden(tk_);
  ui::FillRect(tk_, r, tk_.colours.BasicBackGround);
  ui::DrawRectangle(tk_, r, tk_.colours.UnderLines);
  if (Marked(box)) ui::DrawText(tk_, r.x1 + 1, r.y1 + 1, "X", tk_.colours.TextColor);
}

// Passing the current box just redraws the mark, which is how DrawAll puts it on a fresh panel.
void ReplacePanel::MoveCursor(int to) {
  ui::PointerHidden hidden(tk_);
  ui::EraseCells(tk_, kBoxX - 10, BoxRect(cursor_).y1 + 1, 1);
  cursor_ = to;
  ui::DrawText(tk_, kBoxX - 10, BoxRect(cursor_).y1 + 1, ">", tk_.colours.TextColor);
}

void ReplacePanel::DrawAll() {
  ui::PointerHidden hidden(tk_);
  ui::FillRect(tk_, tk_.layout.main.below_top_panels, tk_.colours.BasicBackGround);
  ui::DrawPanel(tk_, tk_.layout.panels.replace_texts);
  DrawTexts();
  for (int box = 0; box < kBoxes; ++box) {
    DrawBox(box);
    ui::DrawText(tk_, kBoxX + 16, BoxRect(box).y1 + 1, kLabels[static_cast<std::size_t>(box)],
                 tk_.colours.TextColor);
  }
  for (std::size_t k = 0; k < kHints.size(); ++k) {
    ui::DrawText(tk_, 360, kBoxTop + static_cast<int>(k) * 14, kHints[k], tk_.colours.TextColor);
  }
  auto& b = tk_.layout.dialogs.replace;
  for (ui::Button* button : {&b.edit, &b.ok, &b.cancel}) ui::DrawButton(tk_, *button);
  MoveCursor(cursor_);
}

// Boxes 0 and 1 are a pair of which one is marked: acting on the marked one again changes nothing.
// The other three toggle. All five are redrawn because a choice in the pair alters both boxes.
void ReplacePanel::Act(int box) {
  if (box <= 1) {
    options_.whole_database = box == 0;
  } else if (box == 2) {
    options_.find_only = !options_.find_only;
  } else if (box == 3) {
    options_.case_sensitive = !options_.case_sensitive;
  } else {
    options_.ask = !options_.ask;
  }
  for (int k = 0; k < kBoxes; ++k) DrawBox(k);
  s_.carried.replace_marks = MarksFromOptions(options_);
}

void ReplacePanel::HideClosingQuote(const ui::TextField& f) {
  ui::PointerHidden hidden(tk_);
  ui::EraseCells(tk_, f.x + 8 * static_cast<int>(f.text.size()), f.y, 1);
}

ui::Rect ReplacePanel::TextsRect() const {
  // From the opening quotes to the cell after the longest text's closing quote, the two lines.
  return {static_cast<int16_t>(kTextX - 8), static_cast<int16_t>(kReplaceY),
          static_cast<int16_t>(kTextX + 8 * kReplaceTextWidth + 7),
          static_cast<int16_t>(kWithY + 10)};
}

// Edits the two lines in turn, beginning with Replace. Enter goes from Replace to With and ends
// the editing there; F2 ends it on either line; a click goes to the line it hits or, outside both,
// ends it. Other exits change lines. Esc restores both texts, including a line already left, while
// the other ways out keep what was typed.
void ReplacePanel::Edit() {
  const std::string saved_replace = replace_.text, saved_with = with_.text;
  ui::TextField* at = &replace_;
  tk_.click_column = ui::kNone16;
  for (;;) {
    HideClosingQuote(*at);
    const uint8_t code = ui::EditField(tk_, *at);
    DrawTexts();
    if (ui::QuitRequested(tk_)) break;
    if (code == ex::kEsc) {
      replace_.text = saved_replace;
      with_.text = saved_with;
      DrawTexts();
      break;
    }
    // 240 is F2 or a click outside the record-panel zones, 245..254 a click in one: a click
    // decides by where it landed, whatever the code.
    const bool clicked = (code == ex::kDone || (code >= ex::kFirstZone && code < ex::kPrevious)) &&
                         tk_.mouse.press_count > 0;
    if (clicked) {
      const ui::Rect r = TextsRect();
      const int x = tk_.mouse.press_x, y = tk_.mouse.press_y;
      if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) break;
      // The lines span y 96 to 126, so a click down to 111 goes to Replace and a lower one to
      // With.
      at = y <= (r.y1 + r.y2) / 2 ? &replace_ : &with_;
      continue;
    }
    // Reached by keys only: a click has gone round the loop above with its column left for the
    // next EditField.
    tk_.click_column = ui::kNone16;
    if (at == &replace_) {
      if (code == ex::kDone) break;
      at = &with_;
    } else {
      if (code == ex::kEnter || code == ex::kDone) break;
      at = &replace_;
    }
  }
  tk_.click_column = ui::kNone16;
}

ReplaceOutcome ReplacePanel::Start() {
  // Stored before the check and the run, so the texts are remembered even when there is nothing to
  // replace or the run is aborted. An empty With is allowed and deletes the matches.
  s_.replace_texts = {replace_.text, with_.text};
  if (replace_.text.empty()) {
    ui::Dialog box(tk_, tk_.layout.panels.replace_confirm.rect, ui::Dialog::Under::kRestore);
    {
      ui::PointerHidden hidden(tk_);
      ui::DrawPanel(tk_, tk_.layout.panels.replace_confirm);
      ui::DrawText(tk_, 232, 86, "NOTHING TO REPLACE", tk_.colours.TextColor);
      ui::DrawText(tk_, 232, 100, "Click to continue,", tk_.colours.TextColor);
      ui::DrawText(tk_, 232, 114, "or hit any key....", tk_.colours.TextColor);
    }
    ui::Beep(tk_);
    box.WaitForAnyInput();
    return {};
  }
  ProgressDisplay display(s_);
  ReplaceOutcome out{true, RunReplacement(s_, options_, replace_.text, with_.text, display)};
  // The key or click that stopped the run may still be waiting and would close the "DONE:" box
  // before it could be read.
  ui::FlushInput(tk_);
  {
    ui::PointerHidden hidden(tk_);
    ui::DrawPanel(tk_, tk_.layout.panels.replace_texts);
    display.Line(0, "DONE:");
    display.Line(1, "Click/Hit any key");
    display.Line(2, "to return to List ");
    std::string n = std::to_string(out.result.updated);
    // Padded to five places, so 42 gets three blanks. The size test matters because the
    // subtraction is unsigned and would wrap for six digits or more.
    display.Line(3, "Recs updated-" + std::string(n.size() < 5 ? 5 - n.size() : 0, ' ') + n);
  }
  ui::Dialog done(tk_, tk_.layout.panels.replace_texts.rect, ui::Dialog::Under::kKeep);
  done.WaitForAnyInput();
  return out;
}

// Loops until "Ok", "Cancel" or a quit request. "Ok" leaves the panel in every case, even when
// Start finds an empty Replace text; after Edit the loop goes on.
ReplaceOutcome ReplacePanel::Run() {
  ui::Dialog dialog(tk_, tk_.layout.main.below_top_panels, ui::Dialog::Under::kKeep);
  DrawAll();
  ui::FlushInput(tk_);
  auto& b = tk_.layout.dialogs.replace;
  const std::array<ui::Button*, 3> all = {&b.edit, &b.ok, &b.cancel};
  for (;;) {
    ui::Button* chosen = nullptr;
    for (ui::Button* button : all) button->clicked = false;
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return {};
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      if (code == kc::kTab || code == kc::kDown) {
        MoveCursor((cursor_ + 1) % kBoxes);
      } else if (code == kc::kShiftTab || code == kc::kUp) {
        // Adding kBoxes - 1 steps back without a negative remainder: from box 0 it gives 4.
        MoveCursor((cursor_ + kBoxes - 1) % kBoxes);
      } else if (code == kc::kEnter) {
        Act(cursor_);
      } else if (code == kc::kF6) {
        tk_.clipboard = {};
        ui::ShowClipboard(tk_);
      } else {
        for (ui::Button* button : all) {
          if (!ui::AnswersTo(*button, code)) continue;
          ui::PressButton(tk_, *button);
          chosen = button;
          break;
        }
      }
    } else {
      bool on_box = false;
      // Only the square itself takes the click, not its label; a hit moves the cursor there too,
      // so that Enter then acts on the same box.
      for (int box = 0; box < kBoxes && !on_box; ++box) {
        if (!ui::ClickInside(tk_.mouse, BoxRect(box))) continue;
        MoveCursor(box);
        Act(box);
        on_box = true;
      }
      if (on_box) continue;
      for (ui::Button* button : all) {
        if (!ui::ClickButton(tk_, *button)) continue;
        chosen = button;
        break;
      }
    }
    if (chosen == &b.cancel) return {};
    if (chosen == &b.edit) Edit();
    if (chosen == &b.ok) return Start();
  }
}

}  // namespace

ReplaceOutcome RunReplace(session::Session& s) {
  return ReplacePanel(s).Run();
}

}  // namespace retrieval
