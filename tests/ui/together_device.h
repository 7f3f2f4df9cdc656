// A headless device on which the next wait can bring two queued events at once, as a window
// does when a key and a click arrive within one frame.
#pragma once

#include "platform/video/headless.h"

namespace ui {

class TogetherDevice : public video::HeadlessDevice {
 public:
  TogetherDevice() : HeadlessDevice(nullptr) {}
  // The next wait delivers two queued events instead of one.
  void DeliverNextTwoTogether() { together_ = true; }
  void WaitForEvent() override {
    HeadlessDevice::WaitForEvent();
    if (together_) {
      together_ = false;
      HeadlessDevice::WaitForEvent();
    }
  }

 private:
  bool together_ = false;
};

}  // namespace ui
