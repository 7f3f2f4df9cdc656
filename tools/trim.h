// QDTrim DBASNAME: condenses a closed Database. The deleted slots are purged, the live
// records keep their slot order and get new slots from 0, and every stored reference is
// renumbered (renumber.h). The new files are written beside the old ones and renamed over
// them only when all three are on the disk; a cancel, a failure or a damaged Database leaves
// the old files as they were, with their claim released.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace tools {

// parameters: the command-line words in IBM PC characters, DOS paths. Gives the exit code.
int RunTrim(dos::Machine& dos, const std::vector<std::string>& parameters);

// The usage text, one entry per line (without the indent; "" for an empty line).
const std::vector<std::string_view>& TrimUsage();

}  // namespace tools
