// The script lines that drive the programs: every line parsed as the script reader parses it,
// and (for short inputs) the whole input read through the reader itself from a file.
#include "platform/automation/script.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  std::vector<automation::ScriptEvent> events;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    if (line.size() <= automation::kMaxScriptLineBytes) {
      (void)automation::ParseScriptLine(line, events);
    }
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  if (size > 512) return 0;
  const int fd = memfd_create("script", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size) && lseek(fd, 0, SEEK_SET) == 0) {
    automation::ScriptReader reader(fd);
    while (reader.Peek() != nullptr && reader.Next()) {
    }
  }
  close(fd);
  return 0;
}
