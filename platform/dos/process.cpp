// Process ids from the host: the parent of a process is read from /proc/<pid>/status.
#include "platform/dos/process.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace dos {
namespace {

// The parent of pid, or 0 when the process is gone or its status cannot be read.
int ParentOf(int pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* status = std::fopen(path.c_str(), "r");
  if (status == nullptr) return 0;
  int parent = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "PPid:", 5) == 0) {
      if (std::sscanf(line + 5, "%d", &parent) != 1) parent = 0;
      break;
    }
  }
  std::fclose(status);
  return parent;
}

}  // namespace

int ProcessId() {
  return static_cast<int>(getpid());
}

bool IsAncestorProcess(int pid) {
  if (pid <= 0) return false;
  // The walk ends at the root: 1, or 0 above the top of a process namespace.
  for (int p = static_cast<int>(getppid()); p > 0; p = ParentOf(p)) {
    if (p == pid) return true;
    if (p == 1) break;
  }
  return false;
}

}  // namespace dos
