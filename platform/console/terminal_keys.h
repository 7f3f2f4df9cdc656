// Turns the bytes a terminal sends for a key press into the BIOS key pair: the escape
// sequences of xterm-like terminals and the Linux console (CSI "\e[A", "\e[3~", SS3 "\eOP",
// "\e[[A"), UTF-8 characters (to the PC set, '?' where it lacks them or shows them only as the
// picture of a control code, like the arrows of bytes 26 and 27), DEL as Backspace.
// Pure: the keyboard reader feeds it what it has read so far.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/input/key.h"

namespace console {

struct TerminalDecode {
  enum class Status {
    Key,       // `key` is complete; `consumed` bytes belong to it
    Ignore,    // `consumed` bytes form a sequence without a DOS key (F11, mouse reports, ...)
    NeedMore,  // the bytes so far start a longer sequence; read more (or time out)
  };
  Status status = Status::NeedMore;
  input::Key key;
  size_t consumed = 0;
};

// more_may_follow: false once the short wait after the last byte has passed, so that a lone
// Esc, or the start of a sequence that never completes, is decided with what is there.
TerminalDecode DecodeTerminalKey(std::string_view bytes, bool more_may_follow);

}  // namespace console
