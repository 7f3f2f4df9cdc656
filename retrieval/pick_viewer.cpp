/*
 * Shows one PickList file a page at a time and moves its words into the keyword fields.
 * Viewer::Run opens the file, then loops on input: paging changes top_ and calls ReadPage, which
 * fills page_ from the reader and resets the highlight, while DrawPage draws from page_ without
 * reading. The highlighted word reaches a keyword field through MoveWord, either by a click on the
 * field or through LoadMode from the keyboard. PickKeywordLines draws those fields and writes each
 * change through to the caller's texts. The reader is closed after the loop, whichever way it
 * ended.
 */
#include "retrieval/pick_viewer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/text.h"
#include "store/database.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace retrieval {
namespace {

namespace kc = ui::keycode;
namespace ex = ui::edit_exit;

constexpr int kPageWords = 10;
constexpr int kTextX = 234, kTitleY = 88;
// Word line n (1 to 10) is at kListTop + 14 n; a click's line is (y - kListTop) div 14.
constexpr int kListTop = 90, kLineStep = 14;
constexpr int kFindY = 242;
constexpr int kKeywordX = 56, kKeywordTop = 100, kKeywordStep = 20;
constexpr char kHighlightMark = '\xF9', kLoadPointer = '\x11';
const std::string kEnterSymbol = "\x11\xD9";

// Without a shell nothing is shown; the callers still act on the error themselves.
void Report(session::Session& s, int operation, dos::Error e) {
  if (s.shell) s.shell->FileError(operation, e);
}

// The viewer's four help pages, paged with Left and Right.
std::vector<std::string> HelpPage(int page) {
  switch (page) {
    case 0:
      return {"The Pick file you chose is", "shown above with the total",
              "number of words.",           "Pick out words by mouse or",
              "keyboard and load them to",  "the Keywords list at left.",
              "Use that list to Search..."};
    case 1:
      return {"MOUSE:  Highlight a word",   "by clicking it, then click",
              "any line in Keywords list.", "To remove a word from the",
              "list, highlight it on THIS", "panel, then click on the",
              "matching line at left..."};
    case 2:
      return {"KEYBOARD:  Use \x18 & \x19 keys", "to highlight, then hit " + kEnterSymbol + ".",
              "A pointer (\x11) appears on",     "line 1 of Keywords list.",
              "Move the pointer to any",         "line as above and hit " + kEnterSymbol + ".",
              "Remove in the same way..."};
    default:
      return {"Use PgUp/PgDn/Home/End to",       "to move around in the Pick",
              "file, or the \x1E/\x1F buttons.", "Or click Find/type F, and",
              "type up to 16 characters:",       "then hit " + kEnterSymbol + " to jump direct",
              "to that point in the file."};
  }
}

class Viewer {
 public:
  Viewer(session::Session& s, PickKind kind, PickKeywordLines& keywords)
      : s_(s),
        tk_(s.tk()),
        kind_(kind),
        keywords_(keywords),
        b_(s.tk().layout.dialogs.pick_viewer) {
    // One character cell is left free at kTextX for the opening bracket that DrawFind puts before
    // the field.
    find_.x = kTextX + 8;
    find_.y = kFindY;
    find_.max_length = static_cast<int>(kKeywordLength);
  }
  ViewerEnd Run();

 private:
  void DrawAll();
  void ReadPage();
  void DrawPage();
  void Highlight(int line);
  // Null when the highlight stands on a line without a word. The pointer leads into page_, so it
  // holds only until the next ReadPage.
  const std::string* HighlightedWord() const;
  void MoveWord(int k);
  bool LoadMode();
  void Find();
  bool Help();
  void DrawFind();
  int LineY(int line) const { return kListTop + kLineStep * line; }

  session::Session& s_;
  ui::Toolkit& tk_;
  PickKind kind_;
  PickKeywordLines& keywords_;
  decltype(ui::DialogButtons::pick_viewer)& b_;
  PickListReader reader_;
  // The 0-based record at the top of the page. Find can set it to a record that is not a multiple
  // of ten.
  int top_ = 0;
  std::vector<std::string> page_;
  // Tells a page that could not be read from an empty file, as page_ is empty in both cases.
  bool page_failed_ = false;
  // Counted from 1, unlike the places in page_. It may lie past the last word, after a click below
  // the end of a short page.
  int line_ = 1;
  ui::TextField find_;
};

void Viewer::DrawFind() {
  ui::PointerHidden hidden(tk_);
  // Sixteen characters and the two brackets.
  ui::EraseCells(tk_, kTextX, kFindY, static_cast<int>(kKeywordLength) + 2);
  ui::DrawText(tk_, kTextX, kFindY, "[", tk_.colours.TextColor);
  ui::DrawText(tk_, find_.x + 8 * static_cast<int>(kKeywordLength), kFindY, "]",
               tk_.colours.TextColor);
  ui::DrawField(tk_, find_);
}

void Viewer::DrawAll() {
  ui::PointerHidden hidden(tk_);
  ui::DrawPanel(tk_, tk_.layout.panels.pick_viewer_words);
  std::string title(PickKindName(kind_));
  title += " (";
  title += std::to_string(reader_.count());
  title += ")";
  ui::DrawText(tk_, kTextX, kTitleY, title, tk_.colours.MessageColor);
  for (const ui::Button* b : {&b_.find, &b_.up, &b_.down, &b_.help, &b_.ok}) {
    ui::DrawButton(tk_, *b);
  }
  DrawFind();
  DrawPage();
}

void Viewer::ReadPage() {
  page_.clear();
  page_failed_ = false;
  // The highlight returns to the first line with each page read, so it never carries over to a
  // line the new page may lack.
  line_ = 1;
  std::string word;
  for (int i = top_; i < reader_.count() && i < top_ + kPageWords; ++i) {
    bool seek_failed = false;
    if (const dos::Error e = reader_.Read(i, word, &seek_failed); e != dos::kOk) {
      Report(s_, seek_failed ? pick_op::kSeek : pick_op::kRead, e);
      // Words read before the error are dropped too, so a page is shown whole or not at all. The
      // viewer stays open, and other pages can still be tried.
      page_.clear();
      page_failed_ = true;
      DrawAll();  // the report drew over the viewer
      return;
    }
    page_.push_back(word);
  }
  DrawPage();
}

void Viewer::DrawPage() {
  ui::PointerHidden hidden(tk_);
  const ui::Rect& panel = tk_.layout.panels.pick_viewer_words.rect;
  // Clears from 102 to 240, which covers the ten word lines and stops short of the Find field at
  // 242.
  ui::FillRect(tk_,
               {static_cast<int16_t>(panel.x1 + 2), static_cast<int16_t>(LineY(1) - 2),
                static_cast<int16_t>(panel.x2 - 2), static_cast<int16_t>(LineY(kPageWords) + 10)},
               tk_.colours.BasicBackGround);
  if (page_.empty() && !page_failed_) {
    ui::DrawText(tk_, kTextX + 12, LineY(1), "File is empty", tk_.colours.DimmedText);
    return;
  }
  for (int n = 1; n <= static_cast<int>(page_.size()); ++n) {
    const std::string& w = page_[static_cast<std::size_t>(n - 1)];
    if (n == line_) {
      ui::DrawText(tk_, kTextX, LineY(n), std::string(1, kHighlightMark), tk_.colours.TextColor);
      ui::DrawText(tk_, kTextX + 12, LineY(n), w, tk_.colours.TextColor);
    } else {
      ui::DrawText(tk_, kTextX + 12, LineY(n), w, tk_.colours.DimmedText);
    }
  }
}

void Viewer::Highlight(int line) {
  line_ = line;
  DrawPage();
}

// An empty or failed page has no word for any line, so MoveWord then beeps instead of changing a
// keyword.
const std::string* Viewer::HighlightedWord() const {
  if (line_ < 1 || line_ > static_cast<int>(page_.size())) return nullptr;
  return &page_[static_cast<std::size_t>(line_ - 1)];
}

void Viewer::MoveWord(int k) {
  const std::string* word = HighlightedWord();
  if (word == nullptr) {
    ui::Beep(tk_);
    return;
  }
  keywords_.Move(tk_, k, *word);
}

// The pointer at the right of a keyword line; true when the viewer is to go on.
bool Viewer::LoadMode() {
  int k = 0;
  // The lambda sees k by reference: the old pointer must be erased before k changes and the new
  // one drawn after, or the old mark would stay on the screen.
  const auto pointer = [&](bool shown) {
    ui::PointerHidden hidden(tk_);
    ui::EraseCells(tk_, keywords_.right(), keywords_.y(k), 1);
    if (shown) {
      ui::DrawText(tk_, keywords_.right(), keywords_.y(k), std::string(1, kLoadPointer),
                   tk_.colours.TextColor);
    }
  };
  pointer(true);
  for (;;) {
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) return false;
    if (ui::KeyWaiting(tk_)) {
      const ui::KeyCode code = ui::ReadKeyCode(tk_);
      if (code == kc::kUp || code == kc::kDown) {
        pointer(false);
        k = (k + (code == kc::kDown ? 1 : kMaxKeywords - 1)) % kMaxKeywords;
        pointer(true);
      } else if (code == kc::kEnter) {
        MoveWord(k);
        break;
      } else if (code == kc::kEsc) {
        break;
      }
      continue;
    }
    // A click decides by its own place, not by the pointer's: on a keyword line it moves the word
    // there, elsewhere it only ends the mode.
    const int line = keywords_.LineAt(tk_, tk_.mouse.press_x, tk_.mouse.press_y);
    if (line >= 0) MoveWord(line);
    break;
  }
  pointer(false);
  return true;
}

void Viewer::Find() {
  find_.text.clear();
  const uint8_t code = ui::EditField(tk_, find_);
  // FindPageTop compares bytes and expects upper case, so the typed text is converted first.
  const std::string text = config::UpperCase(find_.text);
  find_.text.clear();
  DrawFind();
  // An abandoned or empty search leaves the page and its highlight alone. A request to quit is
  // left for Run, which tests for it after its next wait.
  if (code == ex::kEsc || text.empty() || ui::QuitRequested(tk_)) return;
  // The page starts at the first word beginning with the text, or else at the word before its
  // place. With APPLE, BANANA and CHERRY, both BA and BB give top 1, BANANA. Read errors come back
  // as -1 and end in a beep, without a report.
  const int top = FindPageTop(reader_.count(), text, [this](int i, std::string& word) {
    return reader_.Read(i, word) == dos::kOk;
  });
  if (top < 0) {
    ui::Beep(tk_);
    return;
  }
  top_ = top;
  ReadPage();
}

// The four help pages; false when the program is asked to end.
bool Viewer::Help() {
  const ui::Box& box = tk_.layout.boxes.plain[16];
  auto& b = tk_.layout.dialogs.pick_viewer2;
  // Run draws nothing after the help closes, so the viewer beneath has to come back through
  // kRestore.
  ui::Dialog dialog(tk_, box.rect, ui::Dialog::Under::kRestore);
  int page = 0;
  ui::Button* const buttons[] = {&b.left, &b.right, &b.ok};
  for (;;) {
    {
      ui::PointerHidden hidden(tk_);
      ui::DrawBox(tk_, box);
      int y = box.rect.y1 + 10;
      for (const std::string& line : HelpPage(page)) {
        ui::DrawText(tk_, box.rect.x1 + 10, y, line, tk_.colours.TextColor);
        y += 13;
      }
      for (const ui::Button* button : buttons) ui::DrawButton(tk_, *button);
    }
    ui::Button* chosen = dialog.WaitForButton(buttons);
    if (chosen == nullptr) return false;
    if (chosen == &b.ok) return true;
    // Adding 3 modulo 4 is one page back: from page 0, Left leads to 3, and Right leads from 3 to
    // 0.
    page = (page + (chosen == &b.right ? 1 : 3)) % 4;
  }
}

ViewerEnd Viewer::Run() {
  const std::string path = store::DatabaseFile(s_.db, PickListExtension(kind_));
  if (const dos::Error e = reader_.Open(*s_.db.dos, path); e != dos::kOk) {
    Report(s_, pick_op::kOpen, e);
    return ViewerEnd::kFailed;
  }
  top_ = 0;
  // ReadPage draws only the word lines; DrawAll must follow for the panel, title and buttons, and
  // it draws the words again on top.
  ReadPage();
  DrawAll();
  ViewerEnd end = ViewerEnd::kClosed;
  const std::array<ui::Button*, 5> all = {&b_.find, &b_.up, &b_.down, &b_.help, &b_.ok};
  const int count = reader_.count();
  for (bool going = true; going;) {
    ui::WaitForInput(tk_);
    if (ui::QuitRequested(tk_)) {
      end = ViewerEnd::kQuit;
      break;
    }
    ui::Button* chosen = nullptr;
    // Stays kNone for a click, so the key branches below cannot act on one.
    ui::KeyCode code = kc::kNone;
    if (ui::KeyWaiting(tk_)) {
      code = ui::ReadKeyCode(tk_);
      for (ui::Button* b : all) {
        if (ui::AnswersTo(*b, code)) {
          ui::PressButton(tk_, *b);
          chosen = b;
          break;
        }
      }
    } else {
      const int x = tk_.mouse.press_x, y = tk_.mouse.press_y;
      const int keyword = keywords_.LineAt(tk_, x, y);
      // The keyword lines are tried before the test for a click outside, so a click on them moves
      // a word and cannot close the viewer.
      if (keyword >= 0) {
        MoveWord(keyword);
        continue;
      }
      if (!ui::ClickInside(tk_.mouse, tk_.layout.boxes.plain[2].rect)) {
        end = ViewerEnd::kOutside;
        break;
      }
      const ui::Rect& panel = tk_.layout.panels.pick_viewer_words.rect;
      if (x >= panel.x1 && x <= panel.x2 && y >= LineY(1) && y < LineY(kPageWords + 1)) {
        Highlight(std::clamp((y - kListTop) / kLineStep, 1, kPageWords));
        continue;
      }
      for (ui::Button* b : all) {
        if (ui::ClickButton(tk_, *b)) {
          chosen = b;
          break;
        }
      }
      if (chosen == nullptr) continue;
    }
    // The button branches come first, so a key that a button answers to does the button's work and
    // never reaches the key branches.
    const int shown = static_cast<int>(page_.size());
    if (chosen == &b_.ok) {
      going = false;
    } else if (chosen == &b_.find) {
      Find();
    } else if (chosen == &b_.help) {
      if (!Help()) {
        end = ViewerEnd::kQuit;
        going = false;
      }
    } else if (chosen == &b_.up) {
      if (top_ > 0) {
        // After a Find the top may be 13: Up then goes to 3 and next to 0, not below.
        top_ = std::max(0, top_ - kPageWords);
        ReadPage();
      } else {
        ui::Beep(tk_);
      }
    } else if (chosen == &b_.down) {
      // Moves on only if a word lies beyond this page. With 23 words, top 10 goes to 20, but top
      // 13 already shows the last word and beeps.
      if (top_ + kPageWords < count) {
        top_ += kPageWords;
        ReadPage();
      } else {
        ui::Beep(tk_);
      }
    } else if (code == kc::kUp && shown > 0) {
      if (line_ > 1) {
        Highlight(line_ - 1);
      } else if (shown == kPageWords) {
        // The highlight wraps from top to bottom only on a full page; on a shorter one it stops at
        // the first line, and likewise at the last for Down.
        Highlight(kPageWords);
      }
    } else if (code == kc::kDown && shown > 0) {
      if (line_ < shown) {
        Highlight(line_ + 1);
      } else if (shown == kPageWords) {
        Highlight(1);
      }
    } else if (code == kc::kHome) {
      if (top_ != 0) {
        top_ = 0;
        ReadPage();
      } else {
        ui::Beep(tk_);
      }
    } else if (code == kc::kEnd) {
      // Beeps when the last word is already in view, which includes a list of ten words or fewer.
      if (top_ < count - kPageWords) {
        // The last page keeps to multiples of ten: 23 words give top 20 with three words shown,
        // and 30 words give 20 with a full page.
        top_ = count % kPageWords == 0 ? count - kPageWords : count / kPageWords * kPageWords;
        top_ = std::max(top_, 0);
        ReadPage();
      } else {
        ui::Beep(tk_);
      }
    } else if (code == kc::kEnter) {
      if (!LoadMode()) {
        end = ViewerEnd::kQuit;
        going = false;
      }
    }
  }
  // A failed close replaces the end found by the loop, even a request to quit.
  if (const dos::Error e = reader_.Close(); e != dos::kOk) {
    Report(s_, pick_op::kClose, e);
    return ViewerEnd::kFailed;
  }
  return end;
}

}  // namespace

PickKeywordLines::PickKeywordLines(KeywordTexts& texts) : texts_(texts) {
  for (int k = 0; k < kMaxKeywords; ++k) {
    ui::TextField& f = fields_[static_cast<std::size_t>(k)];
    f.x = kKeywordX;
    f.y = kKeywordTop + k * kKeywordStep;
    f.max_length = static_cast<int>(kKeywordLength);
  }
}

void PickKeywordLines::Draw(ui::Toolkit& tk) {
  ui::PointerHidden hidden(tk);
  ui::DrawPanel(tk, tk.layout.panels.pick_viewer_lists);
  ui::DrawText(tk, kKeywordX, kKeywordTop - 14, "Keywords", tk.colours.TextColor);
  for (int k = 0; k < kMaxKeywords; ++k) {
    ui::TextField& f = fields_[static_cast<std::size_t>(k)];
    // The caller's texts are what counts; the fields are copies for drawing, refreshed here and in
    // Move.
    f.text = texts_[static_cast<std::size_t>(k)];
    ui::DrawField(tk, f);
  }
}

int PickKeywordLines::LineAt(ui::Toolkit& tk, int x, int y) const {
  const ui::Rect& panel = tk.layout.panels.pick_viewer_lists.rect;
  if (x < panel.x1 || x > panel.x2 || y < panel.y1 || y > panel.y2) return -1;
  // Division truncates towards zero, so a click just above line 1 counts as line 1.
  return std::clamp((y - kKeywordTop + 8) / kKeywordStep, 0, kMaxKeywords - 1);
}

void PickKeywordLines::Move(ui::Toolkit& tk, int k, const std::string& word) {
  std::string& text = texts_[static_cast<std::size_t>(k)];
  // Moving a word onto a field that already holds it empties the field; another text is replaced.
  // Only field k is compared, so the same word can stand in two fields.
  text = text == word ? std::string() : word;
  ui::TextField& f = fields_[static_cast<std::size_t>(k)];
  f.text = text;
  ui::DrawField(tk, f);
}

int PickKeywordLines::right() const {
  // Sixteen characters of 8 pixels from x 56, and a gap of 4: the pointer of LoadMode stands at
  // 188.
  return kKeywordX + 8 * static_cast<int>(kKeywordLength) + 4;
}

ViewerEnd RunPickViewer(session::Session& s, PickKind kind, PickKeywordLines& keywords) {
  return Viewer(s, kind, keywords).Run();
}

}  // namespace retrieval
