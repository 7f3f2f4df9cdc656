// Text output of the text-mode programs: PC characters converted to UTF-8, written at once
// (stdio is flushed after every call, so that a program switched off by a used-up script
// has shown everything it wrote).
#include "platform/console/console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/automation/trace.h"
#include "platform/dos/cp437.h"

namespace console {
namespace {

void Put(std::FILE* stream, std::string_view utf8) {
  if (!utf8.empty()) std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

}  // namespace

bool StdoutIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

// One character set table for the DOS layer and the console.
std::string Cp437ToUtf8(std::string_view cp437) {
  return dos::Cp437ToUtf8(cp437);
}
std::string Utf8ToCp437(std::string_view utf8) {
  return dos::Utf8ToCp437(utf8);
}

void Write(std::string_view cp437) {
  Put(stdout, Cp437ToUtf8(cp437));
}

void WriteUtf8(std::string_view utf8) {
  Put(stdout, utf8);
}

void WriteLine(std::string_view cp437) {
  Put(stdout, Cp437ToUtf8(cp437) + "\n");
}

void WriteError(std::string_view cp437) {
  std::fflush(stdout);  // keep the order of the two streams on a shared terminal
  Put(stderr, Cp437ToUtf8(cp437) + "\n");
}

void ClearScreen() {
  if (StdoutIsTerminal()) Put(stdout, "\x1b[H\x1b[2J");
}

void GotoRow(int row) {
  if (StdoutIsTerminal()) Put(stdout, "\x1b[" + std::to_string(row < 1 ? 1 : row) + ";1H");
}

void GotoRowColumn(int row, int column) {
  if (!StdoutIsTerminal()) return;
  std::string sequence = "\x1b[";
  sequence += std::to_string(row < 1 ? 1 : row);
  sequence += ';';
  sequence += std::to_string(column < 1 ? 1 : column);
  sequence += 'H';
  Put(stdout, sequence);
}

void Beep(int freq_hz, int duration_ms) {
  automation::Trace("BEEP " + std::to_string(freq_hz) + " " + std::to_string(duration_ms));
  if (StdoutIsTerminal()) Put(stdout, "\a");
}

std::string HostProgramDirectory(std::string_view argv0) {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n > 0 && static_cast<size_t>(n) < path.size()) {
    path.resize(static_cast<size_t>(n));
  } else {
    path = std::string(argv0);
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace console
