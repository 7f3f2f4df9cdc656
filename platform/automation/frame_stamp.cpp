/*
 * Takes one sample of time and memory per process, at its first frame. NoteFramePresented reads
 * both clocks, has ReadStatus fetch the status text once, and lets StatusKb pick both memory
 * figures from that one copy.
 */
#include "platform/automation/frame_stamp.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace automation {
namespace {

// The kB figure of one "Name:   123 kB" line of /proc/self/status; 0 when it is not there.
long StatusKb(const std::string& status, const char* name) {
  const std::size_t at = status.find(name);
  if (at == std::string::npos) return 0;
  // strtol skips the blanks after the name and stops at the unit: "VmRSS:   5120 kB" gives 5120.
  return std::strtol(status.c_str() + at + std::strlen(name), nullptr, 10);
}

std::string ReadStatus() {
  std::string text;
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(fd);
  return text;
}

}  // namespace

void NoteFramePresented() {
  static bool noted = false;
  if (noted) return;
  // Set before the variable is looked up, so without it later frames cost only this test.
  noted = true;
  const char* path = std::getenv("QUILLDEX_FRAME_STAMP");
  if (path == nullptr || *path == '\0') return;
  // The clocks are read before the status file, so reading that file is not counted.
  timespec now{}, cpu{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  const std::string status = ReadStatus();
  // Four 64-bit numbers of up to 20 characters, with separators and terminator, need 85 bytes, so
  // the line is never cut.
  char line[96];
  const int length =
      std::snprintf(line, sizeof line, "%lld %ld %ld %lld\n",
                    static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                    StatusKb(status, "VmHWM:"), StatusKb(status, "VmRSS:"),
                    static_cast<long long>(cpu.tv_sec) * 1'000'000'000LL + cpu.tv_nsec);
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;  // a measurement must never stop a program
  [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(length));
  ::close(fd);
}

}  // namespace automation
