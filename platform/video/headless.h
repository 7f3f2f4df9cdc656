// The headless device (QUILLDEX_VIDEO=headless): the framebuffer lives in memory, time is
// virtual (delays and beeps take no wall time), graphics always opens. Input comes from the
// process script; tests may also queue input of their own, which each wait takes first.
// With no input left a wait ends the program with exit code 86, so nothing can hang; once a
// quit has been requested every wait returns at once instead.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/video/scripted_device.h"

namespace video {

class HeadlessDevice : public ScriptedDevice {
 public:
  // script: the input script or nullptr; script_fd: the descriptor it reads (-1: taken from
  // script), so that long-operation checks can look at its next line without taking it.
  explicit HeadlessDevice(automation::ScriptReader* script, int script_fd = -1)
      : ScriptedDevice(script, script_fd) {}

  bool EnterGraphics(std::string& error) override;
  void LeaveGraphics() override { in_graphics_ = false; }
  bool in_graphics() const override { return in_graphics_; }
  void WaitForEvent() override;
  void LongOperationCheck() override { CheckScriptInterrupt(); }
  void Beep(int freq_hz, int duration_ms) override;
  void Delay(int duration_ms) override;
  void Present() override {}

  // Test input, taken one event per wait before any script line. QueueQuit: a request to end
  // (as the window's close button makes) arriving at that wait.
  void QueueKey(input::Key key);
  void QueueClick(int x, int y);
  void QueueQuit();
  // Milliseconds of virtual time spent in delays and beeps.
  uint64_t virtual_ms() const { return virtual_ms_; }

 private:
  bool in_graphics_ = false;
  uint64_t virtual_ms_ = 0;
  struct Queued {
    bool quit = false;
    automation::ScriptEvent event;
  };
  std::deque<Queued> queued_;
};

}  // namespace video
