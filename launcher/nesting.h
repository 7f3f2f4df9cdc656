// One launcher per session. The hand-off files (the TransientFile, the state file and the list
// file) belong to the launcher that started QDMain; a second launcher started from its DOS
// shell would take them over, and the first would come back to another Database. Every program
// a launcher starts carries its process id, so that a launcher started below it can tell.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace launcher {

inline constexpr char kLauncherVariable[] = "QUILLDEX_LAUNCHER";
inline constexpr int kAlreadyRunningExitCode = 2;
inline constexpr std::string_view kAlreadyRunning =
    "QuillDex is already running - type EXIT to return to it";

// True when the variable names a process that is still one of this program's ancestors: a launcher
// whose session this one was started in. A value left behind by a launcher that has ended (or that
// belongs to another tree of processes) does not count.
bool InsideAnotherLauncher(const dos::Machine& dos);

// Marks every program started from now on as started in this launcher's session.
void MarkSession(dos::Machine& dos);

}  // namespace launcher
