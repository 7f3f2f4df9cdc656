#include "platform/console/terminal_keys.h"

#include "platform/dos/cp437.h"
#include "platform/input/cp437.h"

namespace console {
namespace {

using input::Key;
namespace scan = input::scan;
using Status = TerminalDecode::Status;

constexpr char kEsc = '\x1b';

TerminalDecode KeyOf(Key key, size_t consumed) {
  return {Status::Key, key, consumed};
}
TerminalDecode Ignored(size_t consumed) {
  return {Status::Ignore, Key{}, consumed};
}
TerminalDecode NeedMore() {
  return {};
}

TerminalDecode Extended(uint8_t scan_code, size_t consumed) {
  return KeyOf(Key{0, scan_code}, consumed);
}

// The letter that ends an arrow-like sequence (CSI or SS3).
bool LetterKey(char final, bool ctrl, uint8_t& scan_code) {
  switch (final) {
    case 'A':
      scan_code = scan::kUp;
      return true;
    case 'B':
      scan_code = scan::kDown;
      return true;
    case 'C':
      scan_code = ctrl ? scan::kCtrlRight : scan::kRight;
      return true;
    case 'D':
      scan_code = ctrl ? scan::kCtrlLeft : scan::kLeft;
      return true;
    case 'H':
      scan_code = scan::kHome;
      return true;
    case 'F':
      scan_code = scan::kEnd;
      return true;
    case 'P':
      scan_code = scan::kF1;
      return true;
    case 'Q':
      scan_code = scan::kF2;
      return true;
    case 'R':
      scan_code = scan::kF3;
      return true;
    case 'S':
      scan_code = scan::kF4;
      return true;
    default:
      return false;
  }
}

// "\e[n~" keys.
bool TildeKey(int n, uint8_t& scan_code) {
  switch (n) {
    case 1:
    case 7:
      scan_code = scan::kHome;
      return true;
    case 2:
      scan_code = scan::kIns;
      return true;
    case 3:
      scan_code = scan::kDel;
      return true;
    case 4:
    case 8:
      scan_code = scan::kEnd;
      return true;
    case 5:
      scan_code = scan::kPgUp;
      return true;
    case 6:
      scan_code = scan::kPgDn;
      return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      scan_code = static_cast<uint8_t>(scan::kF1 + n - 11);
      return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      scan_code = static_cast<uint8_t>(scan::kF6 + n - 17);
      return true;
    default:
      return false;
  }
}

// ESC [ ... : parameters 0x30-0x3F, intermediates 0x20-0x2F, one final byte 0x40-0x7E.
TerminalDecode DecodeCsi(std::string_view b, bool more_may_follow) {
  // Linux console function keys: ESC [ [ A..E are F1..F5.
  if (b.size() >= 3 && b[2] == '[') {
    if (b.size() < 4) return more_may_follow ? NeedMore() : Ignored(b.size());
    if (b[3] >= 'A' && b[3] <= 'E')
      return Extended(static_cast<uint8_t>(scan::kF1 + b[3] - 'A'), 4);
    return Ignored(4);
  }
  size_t i = 2;
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  bool bad_params = false;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) {
    if (b[i] >= '0' && b[i] <= '9') {
      if (count == 0) count = 1;
      if (count <= 4 && params[count - 1] < 1000) {
        params[count - 1] = params[count - 1] * 10 + (b[i] - '0');
      }
    } else if (b[i] == ';') {
      count = (count == 0 ? 1 : count) + 1;
    } else {
      bad_params = true;  // private markers ('<', '?', ...): mouse and report sequences
    }
    ++i;
  }
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i >= b.size()) return more_may_follow ? NeedMore() : Ignored(b.size());
  const char final = b[i];
  const size_t consumed = i + 1;
  if (final < 0x40 || final > 0x7E) return Ignored(i);  // broken: drop what came before
  if (bad_params) return Ignored(consumed);
  // Modifier parameter (second one): 1 + (shift 1, alt 2, ctrl 4).
  const int modifier = count >= 2 ? params[1] : 1;
  const bool ctrl = modifier >= 1 && ((modifier - 1) & 4) != 0;
  uint8_t scan_code = 0;
  if (final == 'Z') return Extended(scan::kTab, consumed);  // Shift-Tab
  if (final == '~') {
    if (TildeKey(params[0], scan_code)) return Extended(scan_code, consumed);
    return Ignored(consumed);
  }
  if (LetterKey(final, ctrl, scan_code)) return Extended(scan_code, consumed);
  return Ignored(consumed);
}

TerminalDecode DecodeEscape(std::string_view b, bool more_may_follow) {
  if (b.size() == 1) return more_may_follow ? NeedMore() : KeyOf(Key{27, scan::kEsc}, 1);
  if (b[1] == '[') return DecodeCsi(b, more_may_follow);
  if (b[1] == 'O') {
    if (b.size() < 3) return more_may_follow ? NeedMore() : Ignored(2);
    uint8_t scan_code = 0;
    if (LetterKey(b[2], false, scan_code)) return Extended(scan_code, 3);
    return Ignored(3);
  }
  // Esc followed by something else (Esc typed quickly before a key, or Alt+key): the Esc
  // is a key of its own and the rest is decoded next.
  return KeyOf(Key{27, scan::kEsc}, 1);
}

// A typed character other than ASCII, in the PC set where it has it. The symbols the set
// shows for control codes (a typed arrow, note or bullet) stay characters: never Esc, Enter,
// Backspace or a Ctrl key.
uint8_t TypedCharacter(char32_t code_point) {
  const std::optional<uint8_t> b = dos::UnicodeToCp437(code_point);
  if (!b || *b < 0x20 || *b == 0x7F) return '?';
  return *b;
}

TerminalDecode DecodeCharacter(std::string_view b, bool more_may_follow) {
  const uint8_t lead = static_cast<uint8_t>(b[0]);
  if (lead == 0x7F) return KeyOf(Key{8, scan::kBackspace}, 1);  // what terminals send for Backspace
  if (lead < 0x80) return KeyOf(input::KeyFromChar(lead), 1);
  const int length = input::Utf8SequenceLength(lead);
  if (length == 0) return KeyOf(input::KeyFromChar('?'), 1);
  if (b.size() < static_cast<size_t>(length)) {
    // Only continuation bytes may follow; anything else means the character was cut short.
    for (size_t i = 1; i < b.size(); ++i) {
      if ((static_cast<uint8_t>(b[i]) & 0xC0) != 0x80) return KeyOf(input::KeyFromChar('?'), i);
    }
    return more_may_follow ? NeedMore() : KeyOf(input::KeyFromChar('?'), b.size());
  }
  size_t pos = 0;
  const std::optional<char32_t> cp = input::DecodeUtf8(b, pos);
  if (!cp) return KeyOf(input::KeyFromChar('?'), 1);
  return KeyOf(input::KeyFromChar(TypedCharacter(*cp)), pos);
}

}  // namespace

TerminalDecode DecodeTerminalKey(std::string_view bytes, bool more_may_follow) {
  if (bytes.empty()) return NeedMore();
  if (bytes[0] == kEsc) return DecodeEscape(bytes, more_may_follow);
  return DecodeCharacter(bytes, more_may_follow);
}

}  // namespace console
