// The commands of the MAIN screen. Each key or click becomes one of these; the main loop runs
// them in a fixed order of precedence (the order of the enumeration after kNone).
#pragma once

#include <string_view>

#include "session/screens.h"
#include "ui/key_code.h"

namespace shell {

enum class Command {
  kNone,
  kSave,            // F2
  kClearClipboard,  // F6
  kRedate,          // Ctrl-R
  kDos,
  kHelp,
  kAdd,
  kDel,
  kList,
  kMod,
  kGet,
  kSearch,
  kPrevious,
  kNext,
  kJoin,
  kJoinsPanel,  // Tab, Down, Shift-Tab, Up, or a click in the Joins panel
  kFollowJoin,  // Enter, "U"
  kRetrace,     // Ctrl-U
  kCancelJoin,  // Esc in JoinMode
  kBreak,
  kPaste,
  kExec,
  kFile,
  kExit,
};
inline constexpr int kCommandCount = static_cast<int>(Command::kExit) + 1;

struct DecodedKey {
  Command command = Command::kNone;
  session::JoinsMove move = session::JoinsMove::kForward;  // kJoinsPanel only
  bool run_at_once = false;                                // kExec from F4: run the program at once
};

// The key map of the MAIN screen: letters in either case (the key code is already upper
// case), Esc opens the LIST screen except in JoinMode, where it ends the join. A key outside
// the map gives kNone.
DecodedKey DecodeMainKey(ui::KeyCode code, bool join_mode);

}  // namespace shell
