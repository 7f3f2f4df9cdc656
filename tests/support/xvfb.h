// A private X server for a test, and a client of the test's own on it that does what a window
// manager would do to a program's window.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test_support {

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { Stop(); }

  // Starts Xvfb on a free display (-displayfd: the server picks the number and says when it is
  // up). false when it cannot be started, as where the xvfb package is not installed.
  bool Start();
  // ":N"
  const std::string& display() const { return display_; }
  // Ends the server (and its window manager) and waits for it; every client's connection breaks.
  void Stop();
  // Starts a real window manager (openbox) on the server and waits until it has taken the
  // screen. false when none is installed or it does not come up.
  bool StartWindowManager();

  // The variables a program needs for an SDL window on this server (the software renderer,
  // SDL's dummy sound), and those it must not have (another display, a headless or other video
  // driver).
  std::map<std::string, std::string> Environment() const;
  static std::vector<std::string> Unset();

 private:
  int pid_ = -1;
  int wm_pid_ = -1;
  std::string display_;
};

// For the leak checker of a sanitizer build, in the form of its suppressions file: blocks that
// SDL and the desktop library it loads (libdbus) keep for the life of a process on purpose. The
// sound device is left open to the process's end (so that ending never waits for the sound
// system), and what SDL allocated for it is then still held. Only their libraries are named: a
// leak of ours is still reported, unless SDL itself called the code that made it.
inline constexpr char kSdlLeakSuppressions[] = "leak:libdbus-1.so\nleak:libSDL2-2.0.so\n";

// The test's own connection, playing the window manager's part.
class WindowManagerStandIn {
 public:
  explicit WindowManagerStandIn(const std::string& display);
  WindowManagerStandIn(const WindowManagerStandIn&) = delete;
  WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;
  ~WindowManagerStandIn();

  bool connected() const { return display_ != nullptr; }
  // The top-level window on the screen with this title; 0 when there is none.
  unsigned long FindWindow(const std::string& title);
  // What a window manager sends when the window's close button is clicked (WM_DELETE_WINDOW).
  void Close(unsigned long window);
  // Pings the window (_NET_WM_PING) and waits for its answer, or until give_up_fd is readable
  // (a program that has ended answers nothing), or a minute at most. Once the answer has come, the
  // window's program has taken in every event sent to the window before the ping. True when it
  // answered.
  bool Ping(unsigned long window, int give_up_fd);

 private:
  void* display_ = nullptr;  // Display*
  long next_token_ = 1;
};

}  // namespace test_support
