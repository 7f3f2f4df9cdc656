// The graphics machine of a graphical program: the VGA screen, the mouse driver (INT 33h
// semantics), the keyboard (BIOS semantics), the speaker and the millisecond clock.
// Two backends: an SDL2 window, and headless (QUILLDEX_VIDEO=headless: the framebuffer lives
// in memory and time is virtual). Either can be driven by the script of QUILLDEX_SCRIPT_FD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/key.h"
#include "platform/quit/quit.h"
#include "platform/video/framebuffer.h"

namespace video {

// INT 33h function 5: button status, presses since the last query, position of the last one.
struct PressReport {
  int status = 0;
  int count = 0;
  int x = 0, y = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  // Enter graphics mode (first call opens; later calls show the window again, take the focus,
  // drop stale key events and redraw). false with the platform's message when it cannot.
  virtual bool EnterGraphics(std::string& error) = 0;
  // Leave graphics mode (hide the window; the terminal is the text screen again).
  virtual void LeaveGraphics() = 0;
  virtual bool in_graphics() const = 0;

  Framebuffer& screen() { return screen_; }
  const Framebuffer& screen() const { return screen_; }

  // --- mouse driver ---------------------------------------------------------------------
  void ShowPointer();  // fn 1: counter +1 (visible at 0, never above 0)
  void HidePointer();  // fn 2: counter -1
  bool pointer_visible() const { return pointer_counter_ >= 0; }
  void GetPointer(int& x, int& y, int& buttons) const;  // fn 3
  void SetPointer(int x, int y);                        // fn 4 (clamped to the limits)
  PressReport QueryPresses(int button);                 // fn 5 (read and reset)
  void SetHorizontalLimits(int min_x, int max_x);       // fn 7
  void SetVerticalLimits(int min_y, int max_y);         // fn 8

  // --- keyboard ---------------------------------------------------------------------------
  bool KeyWaiting();  // a key is in the buffer (pumps host events, never blocks)
  // Waits for a key (WaitForEvent until one is there). After a quit request no key comes:
  // read only what KeyWaiting has found.
  input::Key ReadKey();

  // --- waiting ------------------------------------------------------------------------------
  // Blocks until new input has arrived (a key or a button press), presenting the screen
  // first. Scripted: takes the next script event (a "snap" is written now, showing what the
  // user would see); a used-up script ends the program with exit code 86.
  virtual void WaitForEvent() = 0;
  // One "is input waiting?" check of a long operation. Takes in host events without blocking
  // (a window looks at most once a millisecond while checks follow one another); scripted, it
  // delivers the line after an "interrupt N" at the N-th check and otherwise finds nothing,
  // leaving the script's next line unread where the script is a file.
  virtual void LongOperationCheck() = 0;

  // --- ending ------------------------------------------------------------------------------
  // Whether the program has been asked to end: a quit signal (platform/quit), or a request
  // made here (the window's close button, a lost display). Sticky. The program is expected to
  // end the way its exit command does; every WaitForEvent returns at once from then on.
  bool QuitRequested() const;
  quit::Cause quit_cause() const;
  // A request that only this device sees (the process's signals are platform/quit's).
  void RequestQuit(quit::Cause cause);
  // Takes back a request of the window's close button, so that the program can ask its user
  // a question before it ends; another press of the button while it asks is a new request.
  // false, and the request stands, when anything else asked for the end (a signal, a lost
  // display): nobody may be there to answer.
  bool WithdrawCloseRequest();
  // Waits that may follow a request before the program counts as not heeding it.
  static constexpr int kUnheededQuitWaits = 1000;

  // --- speaker and time -----------------------------------------------------------------
  // A square wave at freq_hz for duration_ms (traced "BEEP freq ms"); takes the same time
  // with or without sound. Headless time is virtual.
  virtual void Beep(int freq_hz, int duration_ms) = 0;
  virtual void Delay(int duration_ms) = 0;
  // Shows the framebuffer now if it changed (WaitForEvent also does this).
  virtual void Present() = 0;

  // The window's title (a window shows it; headless only keeps it, for whoever asks).
  virtual void SetTitle(std::string_view title) { title_ = title; }
  const std::string& title() const { return title_; }

  // Writes the screen as an 8-bit indexed PNG with the VGA palette (no pointer).
  bool WriteSnapshot(const std::string& host_path) const;

 protected:
  // Hooks for the backends. KeyWaiting calls PumpHostEvents to take what the host has
  // queued (without waiting); SetPointer and the limits call PointerPlaced after moving our
  // pointer, so that a window can move the system pointer along.
  virtual void PumpHostEvents() {}
  virtual void PointerPlaced() {}
  // The first thing every WaitForEvent does: true when a quit has been requested and the wait
  // is to return at once. Such waits are counted; a program that is still waiting
  // kUnheededQuitWaits times after the request does not heed it and is ended on the spot
  // (traced "EXIT n", n = quit::UnheededExitCode), so that it can neither spin nor hang.
  bool ReturnForQuit();

  // Backends feed input here.
  void PushKey(input::Key key);      // dropped when the buffer is full, as the BIOS does
  void MovePointerTo(int x, int y);  // clamped to the screen and the limits
  void ButtonDown(int button);       // at the current position
  void ButtonUp(int button);
  bool PopKey(input::Key& key);
  int pointer_x() const { return pointer_x_; }
  int pointer_y() const { return pointer_y_; }
  bool pointer_limited() const {
    return min_x_ > 0 || max_x_ < kScreenWidth - 1 || min_y_ > 0 || max_y_ < kScreenHeight - 1;
  }
  int min_x() const { return min_x_; }
  int max_x() const { return max_x_; }
  int min_y() const { return min_y_; }
  int max_y() const { return max_y_; }

 private:
  Framebuffer screen_;
  int pointer_counter_ = -1;  // hidden until the program shows it
  int pointer_x_ = 320, pointer_y_ = 240;
  int buttons_ = 0;
  int min_x_ = 0, max_x_ = kScreenWidth - 1, min_y_ = 0, max_y_ = kScreenHeight - 1;
  struct ButtonPresses {
    int count = 0, x = 0, y = 0;
  } presses_[3];
  static constexpr int kKeyBufferSize = 15;  // the BIOS buffer holds 15 keys
  input::Key key_buffer_[kKeyBufferSize] = {};
  int key_head_ = 0, key_count_ = 0;
  std::string title_;
  quit::Cause quit_cause_ = quit::Cause::kNone;  // RequestQuit's
  int quit_waits_ = 0;
};

// The device QUILLDEX_VIDEO asks for ("headless", else SDL), scripted when QUILLDEX_SCRIPT_FD
// is set. The window title is the program's name. One device per program: the SDL device
// shuts SDL down when it is destroyed.
std::unique_ptr<Device> CreateDevice(std::string_view title);

}  // namespace video
