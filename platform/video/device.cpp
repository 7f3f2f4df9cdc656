// The mouse driver and keyboard buffer shared by every backend: INT 33h functions 1-5, 7
// and 8 over our own pointer state, and a BIOS-like bounded key buffer.
#include "platform/video/device.h"

#include <algorithm>

#include "platform/automation/trace.h"

namespace video {

void Device::ShowPointer() {
  // Hides nest: from 0, two hides give -2, and it takes two shows to make the pointer visible
  // again.
  if (pointer_counter_ < 0) ++pointer_counter_;
}

void Device::HidePointer() {
  --pointer_counter_;
}

void Device::GetPointer(int& x, int& y, int& buttons) const {
  x = pointer_x_;
  y = pointer_y_;
  buttons = buttons_;
}

void Device::SetPointer(int x, int y) {
  MovePointerTo(x, y);
  PointerPlaced();
}

PressReport Device::QueryPresses(int button) {
  PressReport report;
  report.status = buttons_;
  // A button outside 0 to 2 still gets the status, with zero presses, and resets nothing.
  if (button < 0 || button > 2) return report;
  ButtonPresses& p = presses_[button];
  report.count = p.count;
  report.x = p.x;
  report.y = p.y;
  // Only the count is cleared, so a later query with no new press still reports the last position.
  p.count = 0;
  return report;
}

void Device::SetHorizontalLimits(int min_x, int max_x) {
  min_x_ = std::min(min_x, max_x);
  max_x_ = std::max(min_x, max_x);
  // Placing the pointer where it already is clamps it into the new range and lets the backend
  // follow.
  SetPointer(pointer_x_, pointer_y_);
}

void Device::SetVerticalLimits(int min_y, int max_y) {
  min_y_ = std::min(min_y, max_y);
  max_y_ = std::max(min_y, max_y);
  SetPointer(pointer_x_, pointer_y_);
}

bool Device::KeyWaiting() {
  PumpHostEvents();
  return key_count_ > 0;
}

input::Key Device::ReadKey() {
  // A wait can end on a button press without a key, hence the loop. After a quit request it spins
  // on an empty buffer until ReturnForQuit ends the program.
  input::Key key;
  while (!PopKey(key)) WaitForEvent();
  return key;
}

bool Device::QuitRequested() const {
  return quit_cause_ != quit::Cause::kNone || quit::Requested();
}

quit::Cause Device::quit_cause() const {
  return quit_cause_ != quit::Cause::kNone ? quit_cause_ : quit::RequestedCause();
}

void Device::RequestQuit(quit::Cause cause) {
  if (quit_cause_ == quit::Cause::kNone) quit_cause_ = cause;
}

bool Device::WithdrawCloseRequest() {
  if (quit::Requested() || quit_cause_ != quit::Cause::kWindowClosed) return false;
  quit_cause_ = quit::Cause::kNone;
  // A later request starts with the full allowance of waits.
  quit_waits_ = 0;
  return true;
}

bool Device::ReturnForQuit() {
  if (!QuitRequested()) return false;
  // Waits 1 to 1000 after the request return true; the 1001st ends the program.
  if (++quit_waits_ > kUnheededQuitWaits)
    automation::EndAtOnce(quit::UnheededExitCode(quit_cause()));
  return true;
}

void Device::PushKey(input::Key key) {
  if (key_count_ == kKeyBufferSize) return;
  // The tail is derived from head and count: head 13 with 4 keys gives slot 17 % 15 = 2.
  key_buffer_[(key_head_ + key_count_) % kKeyBufferSize] = key;
  ++key_count_;
}

bool Device::PopKey(input::Key& key) {
  if (key_count_ == 0) return false;
  key = key_buffer_[key_head_];
  key_head_ = (key_head_ + 1) % kKeyBufferSize;
  --key_count_;
  return true;
}

void Device::MovePointerTo(int x, int y) {
  // The screen clamp comes last, so limits reaching beyond the screen cannot put the pointer
  // outside it.
  pointer_x_ = std::clamp(std::clamp(x, min_x_, max_x_), 0, kScreenWidth - 1);
  pointer_y_ = std::clamp(std::clamp(y, min_y_, max_y_), 0, kScreenHeight - 1);
}

void Device::ButtonDown(int button) {
  if (button < 0 || button > 2) return;
  buttons_ |= 1 << button;
  ButtonPresses& p = presses_[button];
  ++p.count;
  p.x = pointer_x_;
  p.y = pointer_y_;
}

void Device::ButtonUp(int button) {
  if (button < 0 || button > 2) return;
  buttons_ &= ~(1 << button);
}

}  // namespace video
