/*
 * Maps one key code to a MAIN-screen command through a single switch. The result starts as a
 * default DecodedKey and each case overwrites only the members it needs, so everything a case
 * leaves alone keeps its default. WaitCommand in shell/main_loop.cpp calls it for each key it
 * reads and skips a result of Command::kNone. The mapping keeps no state; only the join mode
 * passed in can change what a key means.
 */
#include "shell/commands.h"

namespace shell {

DecodedKey DecodeMainKey(ui::KeyCode code, bool join_mode) {
  namespace k = ui::keycode;
  DecodedKey d;
  switch (code) {
    case 'A':
      d.command = Command::kAdd;
      break;
    case 'D':
    case k::kDel:
      d.command = Command::kDel;
      break;
    case 'M':
      d.command = Command::kMod;
      break;
    case 'L':
      d.command = Command::kList;
      break;
    case k::kEsc:
      // During a join Esc gives the join up; at other times it does the same as 'L'.
      d.command = join_mode ? Command::kCancelJoin : Command::kList;
      break;
    case 'G':
      d.command = Command::kGet;
      break;
    case 'S':
      d.command = Command::kSearch;
      break;
    case k::kLeft:
      d.command = Command::kPrevious;
      break;
    case k::kRight:
      d.command = Command::kNext;
      break;
    case 'J':
      d.command = Command::kJoin;
      break;
    case k::kTab:
    case k::kDown:
      d.command = Command::kJoinsPanel;
      d.move = session::JoinsMove::kForward;
      break;
    case k::kShiftTab:
    case k::kUp:
      d.command = Command::kJoinsPanel;
      d.move = session::JoinsMove::kBackward;
      break;
    case k::kEnter:
    case 'U':
      d.command = Command::kFollowJoin;
      break;
    case k::kCtrlU:
      d.command = Command::kRetrace;
      break;
    case 'B':
      d.command = Command::kBreak;
      break;
    case 'P':
      d.command = Command::kPaste;
      break;
    case 'E':
      d.command = Command::kExec;
      break;
    case k::kF4:
      d.command = Command::kExec;
      // F4 and 'E' share one command; this flag, which RunCommand hands on to ProgramBox, is the
      // only difference between them.
      d.run_at_once = true;
      break;
    case 'F':
      d.command = Command::kFile;
      break;
    case 'O':
      d.command = Command::kDos;
      break;
    case 'H':
    case k::kF1:
      d.command = Command::kHelp;
      break;
    case 'X':
      d.command = Command::kExit;
      break;
    case k::kF2:
      d.command = Command::kSave;
      break;
    case k::kF6:
      d.command = Command::kClearClipboard;
      break;
    case k::kCtrlR:
      d.command = Command::kRedate;
      break;
    default:
      break;
  }
  return d;
}

}  // namespace shell
