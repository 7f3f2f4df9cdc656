// QUILLDEX_FRAME_STAMP: for timing a window's start from outside (bench/video). At the first
// frame a process presents, one line "<CLOCK_MONOTONIC ns> <VmHWM kB> <VmRSS kB> <CPU ns>" is
// appended to the file it names, so that a script can set the moment against the one it started
// the program at, and read the memory the program holds with its first picture up and the
// processor time all its threads have used so far (which a busy machine does not inflate). A
// program started again (after a DOS hand-off) adds a line of its own.
#pragma once

namespace automation {

// Call after each present; only the process's first call writes. No-op when the variable is
// unset.
void NoteFramePresented();

}  // namespace automation
