// SDL key events as PC BIOS keys. Keys without a character (arrows, function keys, ...) come
// from the physical key (SDL scancode -> set-1 scan code, with the INT 16h codes of their
// Shift/Ctrl/Alt forms); ordinary characters come from SDL's text input, so the user's layout,
// AltGr and dead keys work; Ctrl-letter is 1-26 from the key symbol (layout-aware).
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/input/key.h"

namespace video::sdl {

// The set-1 make code of a physical key, or 0 for keys the PC keyboard lacks.
uint8_t Set1FromScancode(SDL_Scancode sc);

// What a key press gives by itself: a key for extended and control keys and for Ctrl/Left-Alt
// combinations (the text input the same press causes is then dropped); nothing at all for a
// combination the PC keyboard lacks (its text dropped too); or "text": an ordinary character
// that arrives as SDL text input (or a bare modifier, which sends none).
struct KeyDown {
  enum class Kind { Text, Key, Nothing };
  Kind kind = Kind::Text;
  input::Key key;
};
KeyDown TranslateKeyDown(const SDL_Keysym& keysym);

// Alt+Enter switches full screen (the press is not a key for the program).
bool IsFullscreenToggle(const SDL_Keysym& keysym);

// Typed text (UTF-8) as PC characters; characters the PC set lacks, and control
// characters, are dropped. scan is the physical key's code when the text pairs with one.
std::vector<input::Key> KeysFromText(std::string_view utf8, uint8_t scan);

}  // namespace video::sdl
