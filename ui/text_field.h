// The single-line editor for all typed input: cursor keys, insert and overwrite, word moves
// and deletions, a one-line clipboard, and an overflow store that lets the caller wrap the
// characters pushed off a full line into the next one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace ui {

inline constexpr int kMaxFieldLength = 62;
inline constexpr std::size_t kMaxOverflow = 255;

struct TextField {
  // Continues a previous line: Backspace at its start ends the edit with code 1.
  bool continuation = false;
  // With continuation: start at `cursor` as set by the caller; cleared when an edit ends.
  bool keep_cursor = false;
  uint8_t last_key = 0;              // the code with which the last edit ended
  int cursor = 1;                    // 1 .. length + 1
  int max_length = kMaxFieldLength;  // capacity, at most 62
  int x = 0, y = 0;                  // top-left corner of the first character cell
  std::string text;                  // the stored value; the caller reads and writes it
  std::string working;               // the copy being edited (its size is the current length)
  std::string overflow;              // characters pushed off the end of the full line, latest first

  int length() const { return static_cast<int>(working.size()); }
  int overflow_count() const { return static_cast<int>(overflow.size()); }
};

// Exit codes of EditField.
namespace edit_exit {
inline constexpr uint8_t kBackspaceAtStart = 1;  // continuation field only
inline constexpr uint8_t kNext = 9;              // Tab or Down
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kDone = 240;       // F2, or a click outside every zone
inline constexpr uint8_t kFirstZone = 245;  // 245..254: a click in record-panel zone 0..9
inline constexpr uint8_t kPrevious = 255;   // Shift-Tab or Up
}  // namespace edit_exit

// The ten areas of the record panel a click can jump to, tested in this order.
extern const std::array<Rect, 10> kRecordPanelZones;

// Clears the field's area and writes its stored text.
void DrawField(Toolkit& tk, const TextField& field);
// Edits the field until a key or click ends the edit; returns the exit code. Unless it is
// Esc (27) the edited text becomes the stored text. A quit request ends the edit as F2 does
// (240, with no press reported); a caller that cancels instead looks at QuitRequested.
uint8_t EditField(Toolkit& tk, TextField& field);
// Shows the clipboard in quotes in its strip under the top panels.
void ShowClipboard(Toolkit& tk);

}  // namespace ui
