/*
 * Turns SDL key presses and typed text into the character and scan code pairs of the PC BIOS.
 * TranslateKeyDown settles the keys whose result does not depend on typed text, such as function
 * keys, navigation keys and Ctrl or Alt combinations, and leaves the others to the text that SDL
 * reports. KeysFromText converts that text, stamping it with a scan code from its caller, and
 * Set1FromScancode gives such a code for a physical key. Nothing here keeps state between calls,
 * so modifiers are read afresh from each key event.
 */
#include "platform/video/sdl/keys.h"

#include "platform/input/cp437.h"

namespace video::sdl {
namespace {

using input::Key;
namespace scan = input::scan;

// The INT 16h codes of an extended key: plain, with Shift, with Ctrl, with Alt (0 = the
// plain code is used).
struct ExtendedCodes {
  SDL_Scancode sc;
  uint8_t plain, shift, ctrl, alt;
};

// Navigation keys stand here under their main-block names only; keypad presses reach these rows
// after KeypadNavigation has renamed them.
constexpr ExtendedCodes kExtended[] = {
    {SDL_SCANCODE_F1, 59, 84, 94, 104},     {SDL_SCANCODE_F2, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, 86, 96, 106},     {SDL_SCANCODE_F4, 62, 87, 97, 107},
    {SDL_SCANCODE_F5, 63, 88, 98, 108},     {SDL_SCANCODE_F6, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, 90, 100, 110},    {SDL_SCANCODE_F8, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, 92, 102, 112},    {SDL_SCANCODE_F10, 68, 93, 103, 113},
    {SDL_SCANCODE_F11, 133, 135, 137, 139}, {SDL_SCANCODE_F12, 134, 136, 138, 140},
    {SDL_SCANCODE_HOME, 71, 0, 119, 151},   {SDL_SCANCODE_UP, 72, 0, 141, 152},
    {SDL_SCANCODE_PAGEUP, 73, 0, 132, 153}, {SDL_SCANCODE_LEFT, 75, 0, 115, 155},
    {SDL_SCANCODE_RIGHT, 77, 0, 116, 157},  {SDL_SCANCODE_END, 79, 0, 117, 159},
    {SDL_SCANCODE_DOWN, 80, 0, 145, 160},   {SDL_SCANCODE_PAGEDOWN, 81, 0, 118, 161},
    {SDL_SCANCODE_INSERT, 82, 0, 146, 162}, {SDL_SCANCODE_DELETE, 83, 0, 147, 163},
};

// The keypad's navigation keys when Num Lock is off.
SDL_Scancode KeypadNavigation(SDL_Scancode sc) {
  // Keypad 5 has no navigation key, so it falls to the default; SDL_SCANCODE_UNKNOWN tells the
  // caller to keep the original key.
  switch (sc) {
    case SDL_SCANCODE_KP_7:
      return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_8:
      return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_9:
      return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_4:
      return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_1:
      return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_2:
      return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_3:
      return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_0:
      return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDL_SCANCODE_DELETE;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// Letters a-z by their position on the US keyboard, for Ctrl/Alt combinations.
uint8_t LetterScan(char letter) {
  // Scan codes run on without gaps along a row, so the place in the string is added to the row's
  // first code: 'd' is at 2 in the second row, giving 30 + 2 = 32. Only lowercase letters are
  // found; others give 0.
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr uint8_t kFirst[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    size_t at = kRows[r].find(letter);
    if (at != std::string_view::npos) return static_cast<uint8_t>(kFirst[r] + at);
  }
  return 0;
}

// The letter of a key symbol, or of the physical key for layouts whose symbols are not
// Latin letters.
char LetterOf(const SDL_Keysym& k) {
  // The symbol goes before the position, so combinations follow the user's layout: on a French
  // keyboard the key in the US Q place gives 'a'. LetterScan then returns the code of A on a US
  // keyboard, not that of the key pressed.
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) return static_cast<char>(k.sym);
  if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (k.scancode - SDL_SCANCODE_A));
  return 0;
}

// Both values are cut to a byte. A ch of 0 marks an extended key, which programs tell apart by
// code alone.
KeyDown AKey(int ch, int code) {
  return KeyDown{KeyDown::Kind::Key, Key{static_cast<uint8_t>(ch), static_cast<uint8_t>(code)}};
}

}  // namespace

// Goes by physical position alone, whatever the layout or modifiers; 0 means the key has no code
// here.
uint8_t Set1FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return LetterScan(static_cast<char>('a' + (sc - SDL_SCANCODE_A)));
  // SDL numbers the digit keys 1 to 9 and then 0, as they lie on the keyboard, so 1 gives 2 and 0
  // gives 2 + 9 = 11.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
    return static_cast<uint8_t>(2 + (sc - SDL_SCANCODE_1));
  // Only F1 to F10 run on from 59, ending at 68; F11 and F12 have codes apart and are in the
  // switch.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return static_cast<uint8_t>(59 + (sc - SDL_SCANCODE_F1));
  // Twins such as the two Ctrl keys, or an arrow and its keypad key, share a code: set 1 tells
  // them apart by a prefix byte, which this result does not carry.
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return 1;
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_BACKSPACE:
      return 14;
    case SDL_SCANCODE_TAB:
      return 15;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_RETURN:
      return 28;
    case SDL_SCANCODE_KP_ENTER:
      return 28;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return 29;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_LSHIFT:
      return 42;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 43;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE:
      return 53;
    case SDL_SCANCODE_RSHIFT:
      return 54;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 55;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return 56;
    case SDL_SCANCODE_SPACE:
      return 57;
    case SDL_SCANCODE_CAPSLOCK:
      return 58;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return 69;
    case SDL_SCANCODE_SCROLLLOCK:
      return 70;
    case SDL_SCANCODE_KP_7:
    case SDL_SCANCODE_HOME:
      return 71;
    case SDL_SCANCODE_KP_8:
    case SDL_SCANCODE_UP:
      return 72;
    case SDL_SCANCODE_KP_9:
    case SDL_SCANCODE_PAGEUP:
      return 73;
    case SDL_SCANCODE_KP_MINUS:
      return 74;
    case SDL_SCANCODE_KP_4:
    case SDL_SCANCODE_LEFT:
      return 75;
    case SDL_SCANCODE_KP_5:
      return 76;
    case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_RIGHT:
      return 77;
    case SDL_SCANCODE_KP_PLUS:
      return 78;
    case SDL_SCANCODE_KP_1:
    case SDL_SCANCODE_END:
      return 79;
    case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_DOWN:
      return 80;
    case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_PAGEDOWN:
      return 81;
    case SDL_SCANCODE_KP_0:
    case SDL_SCANCODE_INSERT:
      return 82;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_DELETE:
      return 83;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    case SDL_SCANCODE_F11:
      return 87;
    case SDL_SCANCODE_F12:
      return 88;
    case SDL_SCANCODE_INTERNATIONAL1:
      return 0x73;
    default:
      return 0;
  }
}

// Either Alt key counts here, unlike in TranslateKeyDown, which would turn the same press into a
// plain Enter; a caller that wants the toggle has to ask this first.
bool IsFullscreenToggle(const SDL_Keysym& k) {
  return (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
         (k.mod & KMOD_ALT) && !(k.mod & (KMOD_CTRL | KMOD_SHIFT));
}

KeyDown TranslateKeyDown(const SDL_Keysym& k) {
  const bool shift = k.mod & KMOD_SHIFT;
  // AltGr (Right Alt) types characters; only Left Alt makes Alt combinations. Some systems
  // report AltGr as Ctrl + Right Alt, which is AltGr too.
  const bool altgr = k.mod & KMOD_RALT;
  const bool alt = (k.mod & KMOD_LALT) && !altgr;
  // Right Alt cancels Ctrl as well as Alt, or an AltGr character reported with Ctrl would be taken
  // for a control combination and its text lost.
  const bool ctrl = (k.mod & KMOD_CTRL) && !altgr;

  SDL_Scancode sc = k.scancode;
  // Shift turns the keypad to navigation even with Num Lock on. Otherwise, with Num Lock on, the
  // keypad code stays and misses the table below, so the digit can arrive as text.
  if (!(k.mod & KMOD_NUM) || shift) {
    SDL_Scancode nav = KeypadNavigation(sc);
    if (nav != SDL_SCANCODE_UNKNOWN) sc = nav;
  }
  for (const ExtendedCodes& e : kExtended) {
    if (e.sc != sc) continue;
    // Alt goes before Ctrl and Ctrl before Shift: Ctrl-Alt-F1 gives 104. Shift-Home finds 0 and
    // falls back to 71.
    uint8_t code = alt ? e.alt : ctrl ? e.ctrl : shift ? e.shift : e.plain;
    return AKey(0, code ? code : e.plain);
  }

  // These keys are settled before the Ctrl/Alt block, so Alt does not change them: Alt-Esc is a
  // plain Esc.
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return AKey(static_cast<uint8_t>(ctrl ? 10 : 13), scan::kEnter);
    case SDL_SCANCODE_ESCAPE:
      return AKey(27, scan::kEsc);
    case SDL_SCANCODE_BACKSPACE:
      return AKey(static_cast<uint8_t>(ctrl ? 127 : 8), scan::kBackspace);
    case SDL_SCANCODE_TAB:
      if (ctrl) return AKey(0, 148);
      // Shift-Tab differs from Tab only in its character, 0 instead of 9.
      return shift ? AKey(0, scan::kTab) : AKey(9, scan::kTab);
    default:
      break;
  }

  if (ctrl || alt) {
    if (char letter = LetterOf(k)) {
      uint8_t letter_scan = LetterScan(letter);
      if (alt) return AKey(0, letter_scan);
      // Ctrl-C becomes 3 with scan code 46; Alt-C has the same scan code with character 0.
      return AKey(static_cast<uint8_t>(letter - 'a' + 1), letter_scan);
    }
    if (alt && sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)  // Alt-1 .. Alt-0: 120 .. 129
      return AKey(0, static_cast<uint8_t>(120 + (sc - SDL_SCANCODE_1)));
    if (alt && sc == SDL_SCANCODE_MINUS) return AKey(0, 130);
    if (alt && sc == SDL_SCANCODE_EQUALS) return AKey(0, 131);
    // Other Ctrl/Alt combinations have no key on the PC. The text of an Alt press is
    // dropped; a Ctrl press that types text (as some layouts do) goes on as text.
    if (alt) return KeyDown{KeyDown::Kind::Nothing, {}};
  }
  // Ordinary typing ends here too, so the layout decides the character.
  return KeyDown{};
}

std::vector<Key> KeysFromText(std::string_view utf8, uint8_t scan) {
  std::vector<Key> keys;
  size_t pos = 0;
  while (pos < utf8.size()) {
    std::optional<char32_t> cp = input::DecodeUtf8(utf8, pos);
    if (!cp) {
      // Steps over one byte that does not decode, so that the rest of the text still converts.
      // After a success the loop relies on DecodeUtf8 having moved pos on.
      ++pos;
      continue;
    }
    // Enter, Tab, Esc and Backspace already come from TranslateKeyDown; passing their control
    // characters on could enter them twice.
    if (*cp < 0x20 || *cp == 0x7F) continue;
    std::optional<uint8_t> ch = input::Cp437FromCodePoint(*cp);
    // Characters outside the IBM PC set are dropped, so the result can be shorter than the text,
    // or empty.
    if (!ch) continue;
    keys.push_back(Key{*ch, scan});
  }
  return keys;
}

}  // namespace video::sdl
