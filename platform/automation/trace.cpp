// The trace file is opened for every line, so that any process sharing QUILLDEX_TRACE (parent
// and children alike) appends whole lines without coordinating with the others.
#include "platform/automation/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace automation {

void Trace(std::string_view line) {
  const char* path = std::getenv("QUILLDEX_TRACE");
  if (path == nullptr || *path == '\0') return;
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;  // tracing must never stop a program
  std::string text(line);
  text += '\n';
  // One write: with O_APPEND the whole line lands at the end of the file in one piece.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

int Exit(int code) {
  Trace("EXIT " + std::to_string(code));
  return code;
}

void ScriptExhausted() {
  Trace("EXIT " + std::to_string(kScriptExhaustedExitCode));
  // _exit, not exit: no buffers flushed, no destructors, no atexit handlers, nothing closed
  // by the program, as if the machine had been switched off here.
  ::_exit(kScriptExhaustedExitCode);
}

}  // namespace automation
