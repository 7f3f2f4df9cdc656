// This program among the host's processes: its own id, and whether another process is one of
// those it was started from. A launcher uses them to tell whether it runs inside the session of
// another one.
#pragma once

namespace dos {

int ProcessId();
// True when pid is this program's parent, or the parent's parent, and so on up the tree.
bool IsAncestorProcess(int pid);

}  // namespace dos
