/*
 * Tells nested launchers apart by a process id kept in an environment variable: MarkSession writes
 * it, InsideAnotherLauncher reads it and looks for that process among the ancestors.
 */
#include "launcher/nesting.h"

#include <charconv>
#include <optional>
#include <string>

#include "platform/dos/process.h"

namespace launcher {

bool InsideAnotherLauncher(const dos::Machine& dos) {
  const std::optional<std::string> value = dos.GetEnv(kLauncherVariable);
  if (!value || value->empty()) return false;
  int pid = 0;
  const char* end = value->data() + value->size();
  const auto [rest, error] = std::from_chars(value->data(), end, pid);
  // Trailing characters disqualify the value too: "12x" is no id.
  if (error != std::errc() || rest != end) return false;
  return dos::IsAncestorProcess(pid);
}

void MarkSession(dos::Machine& dos) {
  dos.SetEnv(kLauncherVariable, std::to_string(dos::ProcessId()));
}

}  // namespace launcher
