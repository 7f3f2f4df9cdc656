#include "platform/video/scripted_device.h"

#include <cstdio>
#include <cstdlib>

#include "platform/automation/trace.h"

namespace video {

using automation::ScriptEvent;

std::string SnapshotPath(const std::string& name) {
  const char* dir = std::getenv("QUILLDEX_SNAPSHOT_DIR");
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

void ScriptedDevice::WaitForScriptInput() {
  interrupt_checks_left_ = 0;
  while (auto event = script_->Next())
    if (DeliverInput(*event)) return;
  automation::ScriptExhausted();
}

bool ScriptedDevice::CheckScriptInterrupt() {
  if (!script_) return false;
  if (interrupt_checks_left_ == 0) {
    const ScriptEvent* next = script_->Peek();
    if (!next || next->kind != ScriptEvent::Kind::Interrupt) return false;
    interrupt_checks_left_ = next->count < 1 ? 1 : next->count;
    script_->Next();
  }
  if (--interrupt_checks_left_ > 0) return false;
  while (auto event = script_->Next()) {
    if (event->kind == ScriptEvent::Kind::Interrupt) {  // a second interrupt re-arms
      interrupt_checks_left_ = event->count < 1 ? 1 : event->count;
      return false;
    }
    if (DeliverInput(*event)) return true;
  }
  return false;  // used up: the operation runs to its end; the next wait ends the program
}

}  // namespace video
