// A request to end the program the way its own exit command does: SIGTERM, SIGHUP or SIGINT
// (once CatchSignals has been called), or a request made by the program itself (the window's
// close button, a lost display). The request is sticky: once made it stays made, and every
// wait for input of a program that heeds it returns at once from then on.
//
// The signal handlers only note the request and wake whoever waits: they set a flag and write
// to a pipe whose reading end (WakeFd) then stays readable, so a wait that polls it together
// with what it waits for can never miss a request that comes just before it blocks.
#pragma once

namespace quit {

enum class Cause {
  kNone,
  kInterrupt,     // SIGINT
  kTerminate,     // SIGTERM
  kHangUp,        // SIGHUP
  kWindowClosed,  // the close button of the program's window
  kDisplayLost,   // the connection to the display is gone
};

// Installs the handlers of SIGTERM, SIGHUP and SIGINT. A signal the program was started with
// ignored (nohup, a background job) stays ignored. Interrupted system calls are restarted:
// waits that must end on a request poll WakeFd.
void CatchSignals();

bool Requested();
Cause RequestedCause();  // kNone until requested; the first cause counts
// A request from the program itself; the first one counts, later ones change nothing.
void Request(Cause cause);

// Readable once a request has been made, and from then on. -1 until CatchSignals or Request
// has set it up (poll passes over a negative descriptor).
int WakeFd();

// The exit code of a program that ends without heeding a request: 128 plus the number of the
// signal that stands for the cause (SIGTERM for a closed window, SIGHUP for a lost display), as
// a shell reports a program that a signal ended.
int UnheededExitCode(Cause cause);

// While on, SIGTERM and SIGHUP are passed on to the child program the DOS layer is waiting
// for, so that it ends cleanly too (a terminal's Ctrl-C reaches the child by itself). One
// that came before the child started is passed on as soon as it has.
void ForwardToChild(bool on);

// For the DOS layer's program execution: the child being waited for (0: none).
void ChildStarted(int pid);
void ChildEnded();

}  // namespace quit
