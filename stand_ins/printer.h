// The printer behind the PRN: device: COPY to PRN: hands the file's bytes to the print
// command named by QUILLDEX_PRINT (default "lp"), started directly (never through a host
// shell) with the bytes on its standard input and no arguments. QUILLDEX_PRINT names one
// program (a name along the host PATH, or a host path, blanks and all); a printer other than
// the default is chosen as lp chooses it (LPDEST) or by a small script named here.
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
