/*
 * Serves waits for input without a window: each wait looks at a pending quit first, then takes one
 * queued test event, then turns to the script, and reports the script exhausted when there is
 * neither queue nor script. Beeps and delays only add to a millisecond counter.
 */
#include "platform/video/headless.h"

#include "platform/automation/trace.h"

namespace video {

bool HeadlessDevice::EnterGraphics(std::string& /*error*/) {
  in_graphics_ = true;
  return true;
}

void HeadlessDevice::WaitForEvent() {
  Present();
  if (ReturnForQuit()) return;
  if (!queued_.empty()) {
    // Copied out, because pop_front destroys the entry before it is delivered.
    const Queued next = queued_.front();
    queued_.pop_front();
    if (next.quit) {
      RequestQuit(quit::Cause::kWindowClosed);
    } else {
      DeliverInput(next.event);
    }
    return;
  }
  if (scripted()) {
    WaitForScriptInput();
    return;
  }
  automation::ScriptExhausted();  // nothing could ever arrive
}

void HeadlessDevice::Beep(int freq_hz, int duration_ms) {
  automation::Trace("BEEP " + std::to_string(freq_hz) + " " + std::to_string(duration_ms));
  Delay(duration_ms);
}

void HeadlessDevice::Delay(int duration_ms) {
  // A negative duration cast to uint64_t would become an enormous step, so it is left out.
  if (duration_ms > 0) virtual_ms_ += static_cast<uint64_t>(duration_ms);
}

void HeadlessDevice::QueueKey(input::Key key) {
  automation::ScriptEvent event;
  event.kind = automation::ScriptEvent::Kind::Key;
  event.key = key;
  queued_.push_back({false, event});
}

void HeadlessDevice::QueueClick(int x, int y) {
  automation::ScriptEvent event;
  event.kind = automation::ScriptEvent::Kind::Click;
  event.x = x;
  event.y = y;
  queued_.push_back({false, event});
}

void HeadlessDevice::QueueQuit() {
  queued_.push_back({true, {}});
}

}  // namespace video
