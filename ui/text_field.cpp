// The line editor. Positions are 1-based as the cursor is: position p is working[p - 1] and
// its cell starts at x + 8 * (p - 1).
#include "ui/text_field.h"

#include <algorithm>
#include <string_view>

#include "ui/draw.h"
#include "ui/input.h"

namespace ui {

// The index is part of the result: a press in entry i ends the edit with kFirstZone + i, so
// reordering the list changes what callers receive. Together the ten zones cover the record panel,
// (20, 70)-(620, 290).
const std::array<Rect, 10> kRecordPanelZones = {{
    {20, 70, 348, 135},
    {349, 70, 620, 95},
    {349, 96, 620, 110},
    {349, 111, 620, 135},
    {20, 136, 454, 185},
    {455, 136, 620, 185},
    {20, 186, 620, 207},
    {20, 208, 620, 227},
    {20, 228, 620, 247},
    {20, 248, 620, 290},
}};

namespace {

constexpr char kBlank = ' ';
constexpr char kFullBlock = '\xdb';
constexpr uint8_t kCtrlD = 4, kCtrlT = 20, kCtrlY = 25;
constexpr uint8_t kCtrlDGlyph = 250;  // Ctrl-D types a small centred dot

bool IsZoneCode(uint8_t code) {
  return code >= edit_exit::kFirstZone && code < edit_exit::kFirstZone + kRecordPanelZones.size();
}

// Runs one edit of one field. Changes go to f_.working, and f_.text is replaced only at the end,
// which is how Esc can drop them. Insert mode, the marks and the clipboard live in the toolkit, so
// they carry over from field to field.
class Editor {
 public:
  Editor(Toolkit& tk, TextField& f) : tk_(tk), f_(f) {}

  uint8_t Run();

 private:
  int CellX(int pos) const { return f_.x + 8 * (pos - 1); }
  // Positions outside the text read as blank, so the word jumps need no special case at either
  // end: with position 0 blank, position 1 can start a word.
  char At(int pos) const {
    return (pos >= 1 && pos <= f_.length()) ? f_.working[static_cast<std::size_t>(pos - 1)]
                                            : kBlank;
  }

  void DrawCell(int pos);
  // Redraws positions pos..length and erases the cells up to old_length that the text has
  // left.
  void RedrawFrom(int pos, int old_length);
  void FullRedraw();
  void DrawCursor(bool visible);

  void DeleteAt(int pos);
  void InsertAt(int pos, char c);
  // Deletes characters at the cursor while `keep_going` holds for the character there.
  template <typename Pred>
  void DeleteWhile(Pred keep_going);

  std::string_view Marked() const;
  bool MarksValid() const;

  // Returns an exit code to end the edit, or 0 to go on.
  uint8_t HandleExtended(uint8_t scan);
  uint8_t HandleCharacter(uint8_t ch);
  uint8_t HandlePress();

  Toolkit& tk_;
  TextField& f_;
};

void Editor::DrawCell(int pos) {
  video::Framebuffer& fb = tk_.device.screen();
  fb.Text(CellX(pos), f_.y, std::string_view(&kFullBlock, 1), tk_.colours.BasicBackGround);
  if (pos <= f_.length()) {
    fb.Text(CellX(pos), f_.y, std::string_view(&f_.working[static_cast<std::size_t>(pos - 1)], 1),
            tk_.colours.TextColor);
  }
}

// old_length is the length before the change. Deleting position 3 of 6 characters, with no
// overflow, leaves 5; cells 3 to 6 are drawn, the last as an empty one.
void Editor::RedrawFrom(int pos, int old_length) {
  PointerHidden hidden(tk_);
  const int last = std::max(f_.length(), old_length);
  for (int p = std::max(pos, 1); p <= last; ++p) DrawCell(p);
}

void Editor::FullRedraw() {
  RedrawFrom(1, f_.max_length);
}

void Editor::DrawCursor(bool visible) {
  PointerHidden hidden(tk_);
  video::Framebuffer& fb = tk_.device.screen();
  const int x1 = CellX(f_.cursor), x2 = x1 + 7;
  if (!visible) {
    for (int dy = 8; dy <= 10; ++dy)
      fb.Line(x1, f_.y + dy, x2, f_.y + dy, tk_.colours.BasicBackGround);
    return;
  }
  fb.Line(x1, f_.y + 9, x2, f_.y + 9, tk_.colours.TextColor);
  if (!tk_.insert_mode) {
    fb.Line(x1, f_.y + 8, x2, f_.y + 8, tk_.colours.TextColor);
    fb.Line(x1, f_.y + 10, x2, f_.y + 10, tk_.colours.TextColor);
  }
}

// Removes one character; the first character held in overflow moves up to the end of the
// line, so a line that has pushed characters off keeps its length.
void Editor::DeleteAt(int pos) {
  f_.working.erase(static_cast<std::size_t>(pos - 1), 1);
  if (!f_.overflow.empty()) {
    f_.working.push_back(f_.overflow.front());
    f_.overflow.erase(0, 1);
  }
}

// Inserts one character; a full line first pushes its last character to the front of the
// overflow (whose oldest character is lost when it is full).
void Editor::InsertAt(int pos, char c) {
  // With a limit of 5, inserting X at position 2 of ABCDE moves E to the overflow and leaves
  // AXBCD. Because a full line is first shortened, pos must not exceed max_length; callers test
  // the cursor for that.
  if (f_.length() >= f_.max_length && !f_.working.empty()) {
    if (f_.overflow.size() >= kMaxOverflow) f_.overflow.pop_back();
    f_.overflow.insert(f_.overflow.begin(), f_.working.back());
    f_.working.pop_back();
  }
  f_.working.insert(static_cast<std::size_t>(pos - 1), 1, c);
}

// The length test is needed as well as the predicate: At() gives a blank past the end, so deleting
// blanks would otherwise run on beyond the text.
template <typename Pred>
void Editor::DeleteWhile(Pred keep_going) {
  // Bounded by the characters there are: each step removes one from the line or overflow.
  while (f_.cursor <= f_.length() && keep_going(At(f_.cursor))) DeleteAt(f_.cursor);
}

// mark_end is the position after the last marked character, so length + 1 is allowed. The marks
// may come from another field or an older state of this line, hence the check against the present
// length.
bool Editor::MarksValid() const {
  const Clipboard& c = tk_.clipboard;
  return c.mark_start != kNone16 && c.mark_end != kNone16 && c.mark_start >= 1 &&
         c.mark_end >= c.mark_start && c.mark_end - 1 <= f_.length();
}

std::string_view Editor::Marked() const {
  const Clipboard& c = tk_.clipboard;
  return std::string_view(f_.working)
      .substr(static_cast<std::size_t>(c.mark_start - 1),
              static_cast<std::size_t>(c.mark_end - c.mark_start));
}

uint8_t Editor::HandleExtended(uint8_t scan) {
  namespace sc = input::scan;
  Clipboard& clip = tk_.clipboard;
  const int old_length = f_.length();
  switch (scan) {
    case sc::kHome:
      f_.cursor = 1;
      break;
    case sc::kEnd:
      f_.cursor = f_.length() + 1;
      break;
    case sc::kLeft:
      f_.cursor = std::max(1, f_.cursor - 1);
      break;
    case sc::kRight:
      f_.cursor = std::min(f_.length() + 1, f_.cursor + 1);
      break;
    // Takes at least one step, then stops on a character with a blank before it: in "one two" the
    // cursor goes from 8 to 5, then to 1.
    case sc::kCtrlLeft:
      while (f_.cursor > 1) {
        --f_.cursor;
        if (At(f_.cursor) != kBlank && At(f_.cursor - 1) == kBlank) break;
      }
      break;
    // The loop stops on the last blank before a word, and the step after it lands on the word:
    // from 1 in "one two" to 5. From the last word it ends at length + 1.
    case sc::kCtrlRight:
      if (f_.cursor <= f_.length()) {
        while (f_.cursor < f_.length() &&
               (At(f_.cursor) != kBlank || At(f_.cursor + 1) == kBlank)) {
          ++f_.cursor;
        }
        ++f_.cursor;
      }
      break;
    case sc::kIns:
      tk_.insert_mode = !tk_.insert_mode;
      break;
    case sc::kDel:
      if (f_.cursor <= f_.length()) {
        DeleteAt(f_.cursor);
        RedrawFrom(f_.cursor, old_length);
      }
      break;
    case sc::kDown:
      return edit_exit::kNext;
    case sc::kTab:  // Shift-Tab
    case sc::kUp:
      return edit_exit::kPrevious;
    case sc::kF2:
      return edit_exit::kDone;
    case sc::kF6:
      clip.text.clear();
      ShowClipboard(tk_);
      break;
    // Marks and copies everything from the cursor on; F8 then cuts the end. On ABCDE, F7 at 2
    // takes BCDE, and F8 at 4 shortens it to BC.
    case sc::kF7:
      clip.mark_start = static_cast<int16_t>(f_.cursor);
      clip.mark_end = static_cast<int16_t>(f_.length() + 1);
      clip.text = f_.working.substr(static_cast<std::size_t>(f_.cursor - 1));
      ShowClipboard(tk_);
      break;
    case sc::kF8:
      if (f_.cursor < clip.mark_start) {
        clip.mark_start = clip.mark_end = kNone16;
        clip.text.clear();
      } else {
        clip.mark_end = static_cast<int16_t>(f_.cursor);
        // The copy may only shrink. If F8 comes again further right, the clipboard no longer
        // begins with the marked text and is emptied.
        if (MarksValid() && std::string_view(clip.text).starts_with(Marked())) {
          clip.text = std::string(Marked());
        } else {
          clip.text.clear();
        }
      }
      ShowClipboard(tk_);
      break;
    case sc::kF9:
      // Deletes only while the marked text still equals the clipboard, so marks that now cover
      // different text remove nothing. The clipboard keeps its copy for F10.
      if (MarksValid() && Marked() == clip.text) {
        const int count = clip.mark_end - clip.mark_start;
        f_.cursor = clip.mark_start;
        for (int i = 0; i < count && f_.cursor <= f_.length(); ++i) DeleteAt(f_.cursor);
        RedrawFrom(f_.cursor, old_length);
      }
      break;
    case sc::kF10:
      if (!clip.text.empty() && f_.cursor <= f_.max_length) {
        // Going backwards at a fixed cursor keeps the order: for AB, B goes in first and A before
        // it. The cursor stays in front of the pasted text.
        for (auto it = clip.text.rbegin(); it != clip.text.rend(); ++it) InsertAt(f_.cursor, *it);
        RedrawFrom(f_.cursor, old_length);
      }
      break;
    default:
      break;  // other extended keys are ignored
  }
  return 0;
}

uint8_t Editor::HandleCharacter(uint8_t ch) {
  const int old_length = f_.length();
  switch (ch) {
    case keycode::kBackspace:
      if (f_.cursor >= 2) {
        --f_.cursor;
        DeleteAt(f_.cursor);
        RedrawFrom(f_.cursor, old_length);
      } else if (f_.continuation) {
        return edit_exit::kBackspaceAtStart;
      }
      return 0;
    case kCtrlT:
      if (At(f_.cursor) != kBlank) DeleteWhile([](char c) { return c != kBlank; });
      DeleteWhile([](char c) { return c == kBlank; });
      RedrawFrom(f_.cursor, old_length);
      return 0;
    case kCtrlY:
      f_.working.resize(static_cast<std::size_t>(f_.cursor - 1));
      // Otherwise the next deletion would bring pushed-off characters back into the cut line.
      f_.overflow.clear();
      RedrawFrom(f_.cursor, old_length);
      return 0;
    case keycode::kTab:
      return edit_exit::kNext;
    case keycode::kEnter:
      return edit_exit::kEnter;
    case keycode::kEsc:
      DrawField(tk_, f_);
      return edit_exit::kEsc;
    default:
      break;
  }
  // The cursor may stand one past a full line. Typing there is ignored, as InsertAt needs a
  // position within max_length.
  if (f_.cursor > f_.max_length) return 0;
  const char c = static_cast<char>(ch == kCtrlD ? kCtrlDGlyph : ch);
  if (f_.cursor > f_.length() || tk_.insert_mode) {
    InsertAt(f_.cursor, c);
  } else {
    f_.working[static_cast<std::size_t>(f_.cursor - 1)] = c;
  }
  RedrawFrom(f_.cursor, old_length);
  ++f_.cursor;
  return 0;
}

uint8_t Editor::HandlePress() {
  for (std::size_t i = 0; i < kRecordPanelZones.size(); ++i) {
    if (ClickInside(tk_.mouse, kRecordPanelZones[i])) {
      return static_cast<uint8_t>(edit_exit::kFirstZone + i);
    }
  }
  return edit_exit::kDone;
}

uint8_t Editor::Run() {
  const int capacity = std::clamp(f_.max_length, 0, kMaxFieldLength);
  f_.max_length = capacity;
  f_.working = f_.text.substr(0, static_cast<std::size_t>(capacity));
  if (f_.continuation && f_.keep_cursor) {
    f_.cursor = std::clamp(f_.cursor, 1, f_.length() + 1);
  } else {
    f_.cursor = f_.length() + 1;
  }
  const int column = tk_.click_column;
  if (column != kNone16) {
    if (column < f_.x) {
      f_.cursor = 1;
    } else if (column > f_.x + 8 * f_.length()) {
      f_.cursor = f_.length() + 1;
    } else {
      // Cells are 8 pixels wide, and a press up to two pixels before a cell counts for it. With x
      // = 100, column 114 gives 24 / 8 = 3, though cell 3 starts at 116; column 113 gives 2.
      f_.cursor = (column - f_.x + 10) / 8;
    }
  }
  FullRedraw();
  DrawCursor(true);
  ShowPointer(tk_);

  uint8_t code = 0;
  // A press reported by the same wait as a key: the key goes first, then the press ends the
  // edit (the next query would have forgotten it).
  bool press_waiting = false;
  while (code == 0) {
    f_.last_key = 0;
    // WaitForInput leaves the pointer hidden, as the editor must when it returns.
    if (!press_waiting) WaitForInput(tk_);
    if (QuitRequested(tk_)) {
      // Leaves no press for the caller to act on; the text is still stored, as kDone is not Esc.
      tk_.mouse.press_count = 0;
      code = edit_exit::kDone;
    } else if (!press_waiting && KeyWaiting(tk_)) {
      const input::Key key = tk_.device.ReadKey();
      // Erased before the key is handled, because the key can move the cursor or change its shape.
      DrawCursor(false);
      code = key.extended() ? HandleExtended(key.scan) : HandleCharacter(key.ch);
      if (code != edit_exit::kEsc && code != edit_exit::kDone) DrawCursor(true);
      press_waiting = tk_.mouse.press_count > 0;
    } else {
      code = HandlePress();
    }
  }

  if (code != edit_exit::kEsc) f_.text = f_.working;
  if (IsZoneCode(code)) {
    DrawCursor(false);
    // Kept for the field edited next, whose Run puts its cursor at this column. Any other ending
    // clears it, so that a later edit does not start from an old press.
    tk_.click_column = tk_.mouse.press_x;
  } else {
    if (code == edit_exit::kDone) DrawCursor(false);
    tk_.click_column = kNone16;
  }
  f_.keep_cursor = false;
  f_.last_key = code;
  return code;
}

}  // namespace

void DrawField(Toolkit& tk, const TextField& field) {
  PointerHidden hidden(tk);
  // Clears one cell more than max_length, for the cursor behind a full line, and reaches down to y
  // + 10, the lowest cursor row.
  FillRect(tk,
           Rect{static_cast<int16_t>(field.x), static_cast<int16_t>(field.y),
                static_cast<int16_t>(field.x + 8 * field.max_length + 8),
                static_cast<int16_t>(field.y + 10)},
           tk.colours.BasicBackGround);
  DrawText(tk, field.x, field.y,
           std::string_view(field.text)
               .substr(0, static_cast<std::size_t>(std::max(field.max_length, 0))),
           tk.colours.TextColor);
}

uint8_t EditField(Toolkit& tk, TextField& field) {
  return Editor(tk, field).Run();
}

void ShowClipboard(Toolkit& tk) {
  PointerHidden hidden(tk);
  FillRect(tk, tk.layout.main.clipboard_strip, tk.colours.BasicBackGround);
  DrawText(tk, 55, 56, "\"" + tk.clipboard.text + "\"", tk.colours.DimmedText);
}

}  // namespace ui
