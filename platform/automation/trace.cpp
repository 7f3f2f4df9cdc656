// The trace file is opened for every line, so that any process sharing QUILLDEX_TRACE (parent
// and children alike) appends whole lines without coordinating with the others.
#include "platform/automation/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace automation {

void AnchorPathVariables() {
  for (const char* name : {"QUILLDEX_TRACE", "QUILLDEX_SNAPSHOT_DIR"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || *value == '/') continue;
    std::string directory(4096, '\0');
    if (::getcwd(directory.data(), directory.size()) == nullptr) continue;
    directory.resize(std::strlen(directory.c_str()));
    const std::string absolute = directory + (directory == "/" ? "" : "/") + value;
    ::setenv(name, absolute.c_str(), 1);
  }
}

namespace {
// Before main: every program of the suite links this file (its main ends through Exit).
[[maybe_unused]] const bool g_path_variables_anchored = (AnchorPathVariables(), true);
}  // namespace

void Trace(std::string_view line) {
  const char* path = std::getenv("QUILLDEX_TRACE");
  if (path == nullptr || *path == '\0') return;
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;  // tracing must never stop a program
  std::string text(line);
  // One event, one line: a line end inside (a command tail can hold anything) is a blank.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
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

void EndAtOnce(int code) {
  Trace("EXIT " + std::to_string(code));
  // _exit, not exit: no buffers flushed, no destructors, no atexit handlers, nothing closed
  // by the program, as if the machine had been switched off here.
  ::_exit(code);
}

void ScriptExhausted() {
  EndAtOnce(kScriptExhaustedExitCode);
}

}  // namespace automation
