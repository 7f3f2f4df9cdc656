// What every backend shares: input from the process script (QUILLDEX_SCRIPT_FD), so that one
// script drives a headless run or a visible window alike.
//   key / type  -> the key buffer          click X Y -> pointer moved, left button pressed
//   snap NAME   -> $QUILLDEX_SNAPSHOT_DIR/NAME.png (default: the current directory)
//   interrupt N -> the event on the following line is found by the N-th long-operation check
// An "interrupt" line is taken by whichever comes first: a long-operation check (which arms
// it) or a wait for input (which drops it: nothing long ran, so its event is an ordinary one).
// An armed interrupt whose long operation ended early is dropped the same way by the next wait.
// At the N-th check the following line arrives: a key or click is waiting input, a snap is
// taken there and then (a picture from inside the operation), another interrupt re-arms.
// Checks read nothing beyond what they need to see whether an interrupt comes next (see
// automation/script_lookahead.h for the one case where a line is held back from a child program).
#pragma once

#include <string>

#include "platform/automation/script.h"
#include "platform/automation/script_lookahead.h"
#include "platform/video/device.h"

namespace video {

class ScriptedDevice : public Device {
 protected:
  // script_fd: the descriptor script reads; -1 takes it from script.
  explicit ScriptedDevice(automation::ScriptReader* script, int script_fd = -1);

  bool scripted() const { return script_ != nullptr; }
  // Takes script events (writing snapshots on the way) until one input event has been
  // delivered. A used-up script ends the program with exit code 86. Returns without input
  // when the wait for a line was cut short (a quit requested, or host events on the
  // descriptor given to the script with WakeOnHostEvents), and at once after a quit request;
  // true when input was delivered.
  bool WaitForScriptInput();
  automation::ScriptReader* script() const { return script_; }
  // One long-operation check against the script; true when it delivered an input event.
  bool CheckScriptInterrupt();
  // Applies one input event (key or click); false for snap and interrupt.
  bool DeliverInput(const automation::ScriptEvent& event);
  void TakeSnapshot(const std::string& name) const;

 private:
  automation::ScriptReader* script_;
  automation::ScriptLookahead lookahead_;
  int interrupt_checks_left_ = 0;  // 0: no interrupt armed
};

// The path a "snap NAME" line writes.
std::string SnapshotPath(const std::string& name);

}  // namespace video
