// The DOS layer's trace lines ("EXEC ...") go to the suite's trace file.
#include "platform/automation/trace.h"
#include "platform/dos/private/resolve.h"

namespace dos::internal {

void TraceLine(std::string_view line) {
  automation::Trace(line);
}

}  // namespace dos::internal
