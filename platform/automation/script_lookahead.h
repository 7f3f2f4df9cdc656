// What a long operation's check for waiting input needs from the script: is its next event an
// "interrupt" line? The check must look at that event without taking it, so that a line meant
// for a later wait (or for a program started after the operation) is not used up.
//
// The script is read a line at a time from a descriptor that child programs inherit. When that
// descriptor is a regular file (the usual case: a script file), a look that reads a line which
// is not an interrupt puts the descriptor back at the start of that line, so nothing has been
// read ahead. A pipe cannot be put back: there the line stays with the process's script reader,
// which hands it to the next wait of this program; a program started (or handed over to)
// before this program waits again does not see it.
#pragma once

#include <sys/types.h>

#include <optional>

#include "platform/automation/script.h"

namespace automation {

class ScriptLookahead {
 public:
  // fd: the descriptor script reads; -1 takes it from script.
  explicit ScriptLookahead(ScriptReader* script, int fd = -1);

  // When the next event is an "interrupt N" line, takes it and returns N; otherwise nothing
  // is taken.
  std::optional<int> TakeInterrupt();
  // Someone else took events from the script: what was known about its next line is stale.
  void Forget() { plain_at_ = -1; }

 private:
  // Peek read the bytes [before, after): blank, comment or junk lines, then the line of the
  // event it holds. Gives that event back to the file (a no-op when that cannot be done).
  void PutBack(off_t before, off_t after);

  ScriptReader* script_;
  int fd_ = -1;  // >= 0 only for a regular file
  // The file position at which the next event is known not to be an interrupt (-1: unknown),
  // so that thousands of checks in one operation do not read the same line again and again.
  off_t plain_at_ = -1;
};

}  // namespace automation
