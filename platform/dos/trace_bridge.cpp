// The DOS layer's trace lines go through automation::Trace when the automation library is
// part of the build; otherwise they are appended to QUILLDEX_TRACE here in the same form
// (one line, one append).
#include "platform/dos/private/resolve.h"

#if QUILLDEX_HAVE_AUTOMATION
#include "platform/automation/trace.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#endif

namespace dos::internal {

void TraceLine(std::string_view line) {
#if QUILLDEX_HAVE_AUTOMATION
  automation::Trace(line);
#else
  const char* file = std::getenv("QUILLDEX_TRACE");
  if (file == nullptr || *file == '\0') return;
  const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const std::string text = std::string(line) + "\n";
  [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
  close(fd);
#endif
}

}  // namespace dos::internal
