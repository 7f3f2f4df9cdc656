#include "tests/support/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace test_support {

bool XvfbServer::Start() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    // Nothing of the server's on the test's output: a test process that ends abruptly must
    // not leave its output open in a server that lives on.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  char ch;
  while (::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  ::close(fds[0]);
  if (number.empty()) {
    Stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void XvfbServer::Stop() {
  if (wm_pid_ > 0) {
    ::kill(wm_pid_, SIGTERM);
    ::waitpid(wm_pid_, nullptr, 0);
    wm_pid_ = -1;
  }
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::map<std::string, std::string> XvfbServer::Environment() const {
  return {{"DISPLAY", display_},
          {"SDL_AUDIODRIVER", "dummy"},
          // No OpenGL anywhere: Mesa's GL driver keeps blocks the leak checker reports.
          {"SDL_RENDER_DRIVER", "software"},
          {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
}

bool XvfbServer::StartWindowManager() {
  if (pid_ <= 0 || wm_pid_ > 0) return wm_pid_ > 0;
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  // The manager announces itself with this property on the root window: watched before it
  // starts, so that the announcement cannot be missed.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  XSync(d, False);
  wm_pid_ = ::fork();
  if (wm_pid_ == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Up when the property is there, given up when the manager ends (not installed) or after a
  // minute, far beyond any machine's load.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool up = false;
  while (!up && std::chrono::steady_clock::now() < deadline) {
    while (!up && XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      up = e.type == PropertyNotify && e.xproperty.atom == check;
    }
    if (up) break;
    int status = 0;
    if (::waitpid(wm_pid_, &status, WNOHANG) == wm_pid_) {
      wm_pid_ = -1;
      break;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    ::poll(&p, 1, 100);  // also looks at the manager's end now and then
  }
  XCloseDisplay(d);
  if (!up && wm_pid_ > 0) {
    ::kill(wm_pid_, SIGTERM);
    ::waitpid(wm_pid_, nullptr, 0);
    wm_pid_ = -1;
  }
  return up;
}

std::vector<std::string> XvfbServer::Unset() {
  return {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUILLDEX_VIDEO"};
}

namespace {

Display* Dpy(void* display) {
  return static_cast<Display*>(display);
}

// Xlib's own handler ends the process on any error. A window can go between the moment it is
// found and the moment an event is sent to it; that must fail the check, not end the test.
int NoteError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

WindowManagerStandIn::WindowManagerStandIn(const std::string& display)
    : display_(XOpenDisplay(display.c_str())) {
  if (!display_) return;
  XSetErrorHandler(NoteError);
  // The answers to pings go to the root window, to those who watch its children.
  XSelectInput(Dpy(display_), DefaultRootWindow(Dpy(display_)), SubstructureNotifyMask);
}

WindowManagerStandIn::~WindowManagerStandIn() {
  if (display_) XCloseDisplay(Dpy(display_));
}

unsigned long WindowManagerStandIn::FindWindow(const std::string& title) {
  if (!display_) return 0;
  Display* d = Dpy(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    // Only a window on the screen: one that is gone or not yet shown takes no close request.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable) {
      continue;
    }
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

void WindowManagerStandIn::Close(unsigned long window) {
  if (!display_) return;
  Display* d = Dpy(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
}

bool WindowManagerStandIn::Ping(unsigned long window, int give_up_fd) {
  if (!display_) return false;
  Display* d = Dpy(display_);
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  const long token = next_token_++;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(ping);
  e.xclient.data.l[1] = token;  // the "timestamp" the answer carries back
  e.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
  // A window that is gone answers nothing either: a minute is far beyond any machine's load.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool give_up = false;
  while (true) {
    while (XPending(d) > 0) {
      XEvent answer;
      XNextEvent(d, &answer);
      if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
          static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == token)
        return true;
    }
    if (give_up) return false;
    pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {give_up_fd, POLLIN, 0}};
    const int polled = ::poll(p, 2, 1000);
    if (polled < 0 && errno != EINTR) return false;
    give_up = p[1].revents != 0 || std::chrono::steady_clock::now() > deadline;
  }
}

}  // namespace test_support
