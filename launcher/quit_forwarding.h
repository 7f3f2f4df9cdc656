// The launcher's part in a request to end (SIGTERM, SIGHUP, SIGINT): QDMain, which closes its
// Database on such a request, is given the time to end cleanly, and nothing is started after.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace launcher {

// Whether the launcher has been asked to end: it starts nothing more.
bool QuitRequested();

// Runs QDMain with SIGTERM and SIGHUP passed on to it, so that one sent to the launcher alone
// still ends QDMain cleanly (Ctrl-C at the terminal reaches QDMain by itself, and the launcher
// ignores it while it waits).
dos::ExecResult RunQdMain(dos::Machine& dos, std::string_view program,
                          std::string_view command_tail);

}  // namespace launcher
