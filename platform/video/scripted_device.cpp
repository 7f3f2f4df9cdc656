/*
 * Feeds script events to the device's key buffer and pointer. A wait reads events until one counts
 * as input, while a long-operation check reads an event only when an armed interrupt's countdown
 * runs out. Both share the countdown and the lookahead, and a wait clears both before it reads.
 */
#include "platform/video/scripted_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/automation/trace.h"

namespace video {

using automation::ScriptEvent;

ScriptedDevice::ScriptedDevice(automation::ScriptReader* script, int script_fd)
    : script_(script), lookahead_(script, script_fd) {}

std::string SnapshotPath(const std::string& name) {
  const char* dir = std::getenv("QUILLDEX_SNAPSHOT_DIR");
  // An empty variable counts as unset, which also keeps path.back() off an empty string.
  std::string path = dir && *dir ? dir : ".";
  if (path.back() != '/') path += '/';
  return path + name + ".png";
}

void ScriptedDevice::TakeSnapshot(const std::string& name) const {
  std::string path = SnapshotPath(name);
  if (!WriteSnapshot(path)) std::fprintf(stderr, "snap: cannot write %s\n", path.c_str());
}

bool ScriptedDevice::DeliverInput(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::Key:
      PushKey(event.key);
      return true;
    case ScriptEvent::Kind::Click:
      // The pointer moves before the button goes down, so the press happens at the clicked spot.
      MovePointerTo(event.x, event.y);
      PointerPlaced();
      ButtonDown(0);
      ButtonUp(0);
      return true;
    case ScriptEvent::Kind::Snap:
      TakeSnapshot(event.name);
      return false;
    case ScriptEvent::Kind::Interrupt:
      return false;
  }
  return false;
}

// Needs a script unless a quit is pending; CheckScriptInterrupt copes with none.
bool ScriptedDevice::WaitForScriptInput() {
  interrupt_checks_left_ = 0;
  lookahead_.Forget();
  if (QuitRequested()) return false;
  while (auto event = script_->Next())
    if (DeliverInput(*event)) return true;
  // Next() also comes back empty when the wait was cut short, so only an ended script ends the
  // program.
  if (script_->ended()) automation::ScriptExhausted();
  return false;
}

bool ScriptedDevice::CheckScriptInterrupt() {
  if (!script_) return false;
  if (interrupt_checks_left_ == 0) {
    const std::optional<int> count = lookahead_.TakeInterrupt();
    if (!count) return false;
    interrupt_checks_left_ = *count;
  }
  // The arming check counts too: a count of 3 becomes 2, then 1, and the third check goes on.
  if (--interrupt_checks_left_ > 0) return false;
  // This is the check the interrupt named: the line after it arrives now.
  std::optional<ScriptEvent> event = script_->Next();
  lookahead_.Forget();
  if (!event) return false;  // used up: the operation runs to its end; the next wait ends it
  if (event->kind == ScriptEvent::Kind::Interrupt) {  // a second interrupt re-arms
    // At least 1, since 0 would mean that nothing is armed.
    interrupt_checks_left_ = std::max(event->count, 1);
    return false;
  }
  return DeliverInput(*event);
}

}  // namespace video
