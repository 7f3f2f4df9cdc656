// Scripted input (QUILLDEX_SCRIPT_FD): one event per line, read without read-ahead past the
// line in use, so that child programs inheriting the descriptor continue where we stopped.
//   key NAME | type TEXT | click X Y | snap NAME | interrupt N
// Blank lines and lines starting with '#' are skipped. A line that does not parse is skipped too
// (and reported on the trace as "SCRIPT ? <line>"), so binary junk cannot stop a run.
// Lines are UTF-8 (a byte-order mark before a line is dropped); the characters of "key" and "type"
// lines become IBM PC characters (those the PC set lacks become '?'). A line longer than
// kMaxScriptLineBytes is junk as a whole.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key.h"

namespace automation {

struct ScriptEvent {
  enum class Kind { Key, Click, Snap, Interrupt };
  Kind kind = Kind::Key;
  input::Key key;    // Kind::Key (one per character of a "type" line)
  int x = 0, y = 0;  // Kind::Click
  std::string name;  // Kind::Snap
  int count = 0;     // Kind::Interrupt
};

inline constexpr size_t kMaxScriptLineBytes = 4096;

// Parses one script line (without its line end). Blank and '#' lines give no events; a
// "type" line gives one Key event per character. false for a line that does not parse.
bool ParseScriptLine(std::string_view line, std::vector<ScriptEvent>& events);

// Waiting for the next line of a script that is not a regular file (a pipe) ends early when a quit
// is requested (platform/quit) or when the host descriptor given to WakeOnHostEvents becomes
// readable (a window's events). Next and Peek then give nothing without the script being
// used up (ended() stays false); a line read in part is kept and finished by the next call.
class ScriptReader {
 public:
  explicit ScriptReader(int fd) : fd_(fd) {}
  // The next event; nullopt when the script is used up (end of file or read error) or the
  // wait for it was cut short.
  std::optional<ScriptEvent> Next();
  // The next event without taking it (reads its line if need be).
  const ScriptEvent* Peek();
  // The descriptor read from (callers that look at the file itself need it).
  int fd() const { return fd_; }
  // Whether the script is used up (and not merely cut short).
  bool ended() const { return ended_; }
  // A descriptor whose readiness also ends a wait for the next line; -1 for none.
  void WakeOnHostEvents(int fd) { host_fd_ = fd; }

 private:
  enum class LineResult { kLine, kEnd, kCutShort };
  // One line into line_, byte by byte (never a byte past its '\n'). Bytes beyond
  // kMaxScriptLineBytes are read and dropped, and overlong_ is set.
  LineResult ReadLine();
  // Waits until a byte can be read; false when the wait was cut short.
  bool WaitForByte();
  bool ended_ = false;
  int fd_;
  int host_fd_ = -1;
  int is_file_ = -1;  // -1 not yet known; 1 a regular file, whose reads never wait
  std::string line_;  // the line being read
  bool overlong_ = false;
  bool line_started_ = false;
  std::deque<ScriptEvent> pending_;
};

// The process's script, when QUILLDEX_SCRIPT_FD names a readable descriptor; else nullptr.
ScriptReader* ProcessScript();

}  // namespace automation
