// Scripted input (QUILLDEX_SCRIPT_FD): one event per line, read without read-ahead past the
// line in use, so that child programs inheriting the descriptor continue where we stopped.
//   key NAME | type TEXT | click X Y | snap NAME | interrupt N
// Blank lines and lines starting with '#' are skipped. A line that does not parse is skipped too
// (and reported on the trace as "SCRIPT ? <line>"), so binary junk cannot stop a run.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/input/key.h"

namespace automation {

struct ScriptEvent {
  enum class Kind { Key, Click, Snap, Interrupt };
  Kind kind = Kind::Key;
  input::Key key;     // Kind::Key (one per character of a "type" line)
  int x = 0, y = 0;   // Kind::Click
  std::string name;   // Kind::Snap
  int count = 0;      // Kind::Interrupt
};

class ScriptReader {
 public:
  explicit ScriptReader(int fd) : fd_(fd) {}
  // The next event; nullopt when the script is used up (end of file or read error).
  std::optional<ScriptEvent> Next();
  // The next event without taking it (reads its line if need be).
  const ScriptEvent* Peek();

 private:
  bool ReadLine(std::string& line);
  int fd_;
  std::deque<ScriptEvent> pending_;
};

// The process's script, when QUILLDEX_SCRIPT_FD names a readable descriptor; else nullptr.
ScriptReader* ProcessScript();

}  // namespace automation
