#include "platform/quit/quit.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace quit {
namespace {

// Everything the handlers touch is a lock-free atomic: safe to read and write from a handler,
// whichever thread the kernel picks for it.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<int> g_cause{static_cast<int>(Cause::kNone)};
std::atomic<int> g_wake_read{-1};
std::atomic<int> g_wake_write{-1};
std::atomic<bool> g_forward{false};
std::atomic<int> g_child{0};
// The first SIGTERM or SIGHUP that came, for a child started after it (0: none came).
std::atomic<int> g_forward_signal{0};

void MakeWakePipe() {
  if (g_wake_read.load() >= 0) return;
  int fds[2];
  // Close-on-exec: the children never see it. Non-blocking writes: a handler never waits, and
  // a pipe too full for one more byte is readable anyway.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_wake_write.store(fds[1]);
  g_wake_read.store(fds[0]);
}

// Async-signal-safe.
void Note(Cause cause) {
  int none = static_cast<int>(Cause::kNone);
  g_cause.compare_exchange_strong(none, static_cast<int>(cause));
  const int fd = g_wake_write.load();
  if (fd >= 0) {
    const char byte = 'q';
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
}

void OnSignal(int sig) {
  const int saved_errno = errno;
  Note(sig == SIGINT ? Cause::kInterrupt : sig == SIGTERM ? Cause::kTerminate : Cause::kHangUp);
  if (sig != SIGINT) {
    int none = 0;
    g_forward_signal.compare_exchange_strong(none, sig);
    const int child = g_child.load();
    if (child > 0 && g_forward.load()) ::kill(child, sig);
  }
  errno = saved_errno;
}

}  // namespace

void CatchSignals() {
  MakeWakePipe();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &action, nullptr);
  }
}

bool Requested() {
  return g_cause.load() != static_cast<int>(Cause::kNone);
}

Cause RequestedCause() {
  return static_cast<Cause>(g_cause.load());
}

void Request(Cause cause) {
  if (cause == Cause::kNone) return;
  MakeWakePipe();
  Note(cause);
}

int WakeFd() {
  return g_wake_read.load();
}

int UnheededExitCode(Cause cause) {
  switch (cause) {
    case Cause::kNone:
      return 0;
    case Cause::kInterrupt:
      return 128 + SIGINT;
    case Cause::kTerminate:
    case Cause::kWindowClosed:
      return 128 + SIGTERM;
    case Cause::kHangUp:
    case Cause::kDisplayLost:
      return 128 + SIGHUP;
  }
  return 128 + SIGTERM;
}

void ForwardToChild(bool on) {
  g_forward.store(on);
}

void ChildStarted(int pid) {
  g_child.store(pid);
  // A signal that came before the child was known found none to pass itself on to.
  const int sig = g_forward_signal.load();
  if (sig != 0 && pid > 0 && g_forward.load()) ::kill(pid, sig);
}

void ChildEnded() {
  g_child.store(0);
}

}  // namespace quit
