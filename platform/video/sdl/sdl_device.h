// The graphics machine as an SDL2 window: the 640 x 480 picture as large as the window holds
// it with its 4:3 shape (whole factors sharp; between them the largest whole factor smoothed to
// the final size), resizable down to 640 x 480, Alt+Enter for desktop full screen; our own arrow
// pointer drawn over the picture at present time; keys as PC BIOS keys; the beep as a square
// wave. The pointer is the system cursor wearing our arrow (scaled with the picture), so that
// moving the mouse redraws nothing; a scripted run, whose pointer is the script's, draws the
// arrow into the picture instead.
// The video subsystem is started once and stays up: leaving graphics hides the window and
// entering again shows it (repeated SDL init/quit cycles are fragile).
// Driven by a script, the window only shows the run: the host's keyboard and mouse are not
// input then, and the system pointer is neither moved nor held; a wait for the script's next
// line still takes the window's events as they come.
// The close button, SDL's quit event and a lost X display are requests to end the program
// (Device::QuitRequested). After the display is lost nothing is asked of SDL's video any more.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/video/present.h"
#include "platform/video/scaling.h"
#include "platform/video/scripted_device.h"
#include "platform/video/sdl/beeper.h"

namespace video::sdl {

class SdlDevice : public ScriptedDevice {
 public:
  SdlDevice(std::string title, automation::ScriptReader* script)
      : ScriptedDevice(script), title_(std::move(title)), lut_(MakeArgbLut()) {}
  ~SdlDevice() override;

  bool EnterGraphics(std::string& error) override;
  void LeaveGraphics() override;
  bool in_graphics() const override { return in_graphics_; }
  void WaitForEvent() override;
  void LongOperationCheck() override;
  void Beep(int freq_hz, int duration_ms) override;
  void Delay(int duration_ms) override;
  void Present() override;
  void SetTitle(std::string_view title) override;

  SDL_Window* window() const { return window_; }
  // How many frames have been presented, and the factor the pointer's image is scaled by.
  uint64_t presents() const { return presents_; }
  // How many frames had been presented when the sound device began to open (0: not yet).
  uint64_t presents_before_sound() const { return presents_before_sound_; }
  Beeper& beeper() { return beeper_; }
  int cursor_factor() const { return cursor_factor_; }
  bool display_lost() const { return display_lost_; }
  // The connection to the display is gone (called from Xlib's I/O error exit handler).
  void DisplayLost();

 protected:
  void PumpHostEvents() override;
  void PointerPlaced() override;

 private:
  bool OpenWindow(std::string& error);
  bool CreateTexture(std::string& error);
  // Where the picture goes in the renderer's output now.
  PictureRect Picture() const;
  // A window position (in SDL's window coordinates) to a screen pixel, and a screen pixel to
  // the window position at its middle.
  void ScreenFromWindow(int wx, int wy, int& x, int& y) const;
  void WindowFromScreen(int x, int y, int& wx, int& wy) const;
  // The window rectangle of the screen pixels (x1, y1) to (x2, y2), inclusive.
  SDL_Rect WindowRectOf(int x1, int y1, int x2, int y2) const;
  // The system cursor as our arrow at the picture's scale, shown when our pointer is.
  void UpdateCursor(const PictureRect& picture);
  // Draws the streaming texture into the picture's rectangle.
  void DrawPicture(const PictureRect& picture);
  // Handles one SDL event; true when it was new input (a key or a button press).
  bool HandleEvent(const SDL_Event& event);
  bool HandleKeyDown(const SDL_KeyboardEvent& key);
  // Alt+Enter: desktop full screen on or off, and SDL's idea of the window's size checked
  // against the real one afterwards.
  void ToggleFullscreen();
  bool TakePairedText(SDL_Event& text);
  bool DrainEvents();
  void ApplyMouseRect();
  // After the window changed size under a still pointer (full screen on or off): our pointer
  // goes to where the system one now is over the picture, as no motion event says so.
  void FollowSystemPointer();
  void WaitUntil(uint64_t deadline_ms);
  // On X11: the connection's descriptor, and the loss of the connection noted instead of
  // ending the process (Xlib's default).
  void WatchX11Connection();

  std::string title_;
  ArgbLut lut_;
  Beeper beeper_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The sharp step: the screen at a whole factor, the source of the smooth step to the final
  // size. Made when a size needs it; nullptr when the renderer cannot draw into textures.
  SDL_Texture* sharp_ = nullptr;
  int sharp_factor_ = 0;
  SDL_Cursor* cursor_ = nullptr;
  int cursor_factor_ = 0;
  int cursor_shown_ = -1;  // SDL_ShowCursor's state as last set; -1: not yet
  uint64_t presents_ = 0;
  uint64_t presents_before_sound_ = 0;
  bool video_up_ = false;
  bool in_graphics_ = false;
  // What the window shows, so that Present draws only when something changed.
  bool dirty_ = true;
  uint64_t shown_generation_ = 0;
  bool shown_pointer_ = false;
  int shown_x_ = -1, shown_y_ = -1;
  uint64_t last_present_ms_ = 0;
  // Between a long operation's first check and the next wait, host events are taken at most
  // once a millisecond.
  bool in_long_operation_ = false;
  uint64_t last_pump_ms_ = 0;
  SDL_Rect mouse_rect_{0, 0, 0, 0};  // the system pointer's confinement; empty: none
  int host_fd_ = -1;                 // the display connection's descriptor (X11), or -1
  bool display_lost_ = false;
};

}  // namespace video::sdl
