// Key input of the text-mode programs, from one of three sources:
//  - the script (QUILLDEX_SCRIPT_FD): its key and type lines; a click is Key{0, 0}; snap and
//    interrupt lines mean nothing to a text screen and are passed over; a used-up script
//    ends the program (exit code 86).
//  - a terminal: raw mode without echo for the time of one read (restored on return, at exit,
//    on the signals that end a program, and while Ctrl-Z has the program stopped), escape
//    sequences decoded by DecodeTerminalKey,
//    a lone Esc recognised after a short wait.
//  - anything else on standard input: its bytes, one key each. A 0 byte and the byte after it
//    are one extended key, as DOS reads them; a line feed is Enter.
// A quit request (platform/quit: a program that catches the quit signals) ends a wait for a
// key as the end of input does.
// Standard input is read one byte at a time, so a child started later (a batch file's next
// program) finds the bytes after the last key taken.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/automation/script.h"
#include "platform/automation/script_lookahead.h"
#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/console/terminal_keys.h"
#include "platform/quit/quit.h"

namespace console {
namespace {

// How long the rest of an escape sequence may take to arrive after its Esc.
constexpr int kEscapeWaitMs = 50;

// ---- terminal mode ----------------------------------------------------------------------

termios g_saved_mode;
termios g_raw_mode;  // the mode of the read in progress, taken up again after a stop
volatile sig_atomic_t g_raw = 0;
bool g_handlers_installed = false;

void RestoreTerminal() {
  if (g_raw) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
    g_raw = 0;
  }
}

void RestoreAndReraise(int sig) {
  RestoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Ctrl-Z during a read: the shell gets the terminal back in the mode it gave us, the program
// stops, and when it is continued the read takes up its raw mode again.
void StopWithTerminalRestored(int) {
  const int saved_errno = errno;
  const bool raw = g_raw != 0;
  if (raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);  // stopped here until continued
  ::signal(SIGTSTP, StopWithTerminalRestored);
  if (raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_mode);
  errno = saved_errno;
}

void InstallHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  std::atexit(RestoreTerminal);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
    struct sigaction old_action {};
    ::sigaction(sig, nullptr, &old_action);
    if (old_action.sa_handler != SIG_DFL) continue;  // ignored or handled: left as it is
    ::signal(sig, sig == SIGTSTP ? StopWithTerminalRestored : RestoreAndReraise);
  }
}

// Raw for the duration of one read: no line buffering, no echo, Enter as CR, Ctrl-S/Ctrl-Q
// as keys. Ctrl-C still interrupts, and output processing stays as it was.
class RawMode {
 public:
  RawMode() {
    if (::tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) return;
    InstallHandlers();
    termios raw = g_saved_mode;
    raw.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_raw_mode = raw;
    g_raw = 1;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) g_raw = 0;
  }
  ~RawMode() {
    if (g_raw) {
      ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
      g_raw = 0;
    }
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
};

// ---- byte reading -----------------------------------------------------------------------

enum class ByteResult { Byte, End, Timeout };

// One byte of standard input; timeout_ms < 0 waits for ever. A quit request ends the wait as
// the end of input would.
ByteResult ReadByte(char& c, int timeout_ms) {
  while (true) {
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {quit::WakeFd(), POLLIN, 0}};
    const int ready = ::poll(p, 2, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return ByteResult::Timeout;
    if (ready > 0 && p[1].revents != 0) return ByteResult::End;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1 ? ByteResult::Byte : ByteResult::End;
  }
}

bool ByteReady() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (true) {
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (p.revents & POLLIN) != 0;
  }
}

// Bytes read from the terminal that do not yet make up a key (or belong to the next one).
std::string g_terminal_bytes;
// A byte taken from piped standard input by KeyWaiting, to be the next key.
int g_peeked_byte = -1;

bool StdinIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

bool ScriptRequested() {
  const char* fd = std::getenv("QUILLDEX_SCRIPT_FD");
  return fd != nullptr && *fd != '\0';
}

std::optional<input::Key> ReadTerminalKey() {
  RawMode raw;
  while (true) {
    TerminalDecode d = DecodeTerminalKey(g_terminal_bytes, true);
    if (d.status == TerminalDecode::Status::NeedMore) {
      char c;
      const ByteResult r = ReadByte(c, g_terminal_bytes.empty() ? -1 : kEscapeWaitMs);
      if (r == ByteResult::Byte) {
        g_terminal_bytes += c;
        continue;
      }
      if (r == ByteResult::End && g_terminal_bytes.empty()) return std::nullopt;
      d = DecodeTerminalKey(g_terminal_bytes, false);  // the rest is not coming
    }
    g_terminal_bytes.erase(0, d.consumed);
    if (d.status == TerminalDecode::Status::Key) return d.key;
  }
}

std::optional<uint8_t> NextPipedByte() {
  if (g_peeked_byte >= 0) {
    const uint8_t b = static_cast<uint8_t>(g_peeked_byte);
    g_peeked_byte = -1;
    return b;
  }
  char c;
  if (ReadByte(c, -1) != ByteResult::Byte) return std::nullopt;
  return static_cast<uint8_t>(c);
}

std::optional<input::Key> ReadPipedKey() {
  const std::optional<uint8_t> b = NextPipedByte();
  if (!b) return std::nullopt;
  if (*b == 0) {
    const std::optional<uint8_t> scan_code = NextPipedByte();
    if (!scan_code) return std::nullopt;
    return input::Key{0, *scan_code};
  }
  if (*b == '\n') return input::KeyFromChar(13);
  return input::KeyFromChar(*b);
}

std::optional<input::Key> ReadScriptKey(automation::ScriptReader& script) {
  while (true) {
    std::optional<automation::ScriptEvent> event = script.Next();
    if (!event && script.ended()) automation::ScriptExhausted();
    if (!event) return std::nullopt;  // a quit request cut the wait short
    switch (event->kind) {
      case automation::ScriptEvent::Kind::Key:
        return event->key;
      case automation::ScriptEvent::Kind::Click:
        return input::Key{0, 0};
      case automation::ScriptEvent::Kind::Snap:
      case automation::ScriptEvent::Kind::Interrupt:
        break;
    }
  }
}

// Checks left before an armed "interrupt N" line makes a check true; 0 when none is armed.
int g_interrupt_checks_left = 0;

bool ScriptInterruptDue(automation::ScriptReader& script) {
  static automation::ScriptLookahead lookahead(&script);
  if (g_interrupt_checks_left == 0) {
    const std::optional<int> count = lookahead.TakeInterrupt();
    if (!count) return false;
    g_interrupt_checks_left = *count;
  }
  if (--g_interrupt_checks_left > 0) return false;
  lookahead.Forget();
  return true;  // the line after the interrupt is the key; ReadKey takes it
}

}  // namespace

std::optional<input::Key> ReadKey() {
  std::fflush(stdout);  // the prompt is on the screen before we wait
  if (quit::Requested()) return std::nullopt;
  if (automation::ScriptReader* script = automation::ProcessScript()) return ReadScriptKey(*script);
  if (ScriptRequested()) automation::ScriptExhausted();  // a script that cannot be read is used up
  if (StdinIsTerminal()) return ReadTerminalKey();
  return ReadPipedKey();
}

bool KeyPressedDuringWork() {
  if (automation::ScriptReader* script = automation::ProcessScript()) {
    return ScriptInterruptDue(*script);
  }
  return KeyWaiting();
}

bool KeyWaiting() {
  if (automation::ProcessScript() != nullptr || ScriptRequested()) return false;
  if (StdinIsTerminal()) {
    if (!g_terminal_bytes.empty()) return true;
    RawMode raw;  // typed bytes become readable only outside line mode
    return ByteReady();
  }
  if (g_peeked_byte >= 0) return true;
  if (!ByteReady()) return false;
  char c;
  if (ReadByte(c, 0) != ByteResult::Byte) return false;  // end of input: nothing waits
  g_peeked_byte = static_cast<uint8_t>(c);
  return true;
}

}  // namespace console
