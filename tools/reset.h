// QDReset DBASNAME: sets the InUse flag of a Database back to "not in use" after a program
// ended without closing it. Nothing else is repaired.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace tools {

int RunReset(dos::Machine& dos, const std::vector<std::string>& parameters);
const std::vector<std::string_view>& ResetUsage();

}  // namespace tools
