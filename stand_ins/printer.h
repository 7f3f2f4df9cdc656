// The printer behind the PRN: device: COPY to PRN: hands the file's bytes to the print
// command named by QUILLDEX_PRINT (default "lp"), started directly (never through a host
// shell) with the bytes on its standard input. QUILLDEX_PRINT may carry arguments after the
// program name ("lp -d office"); they are split at blanks.
#pragma once

#include <functional>
#include <string_view>

#include "platform/dos/dos.h"

namespace stand_ins {

enum class PrintResult { Printed, CannotStart, Failed };

using PrintCommand = std::function<PrintResult(std::string_view bytes)>;

// The print command of the host this machine runs on. The machine must outlive the command.
PrintCommand HostPrintCommand(dos::Machine& dos);

}  // namespace stand_ins
