// Outside programs that run while the database program waits (the viewer of the manual and
// of listings, the print copy): the graphics screen is left for them, so that they have the
// terminal, and brought back afterwards.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace session {

struct Session;

// Leaves graphics mode (the terminal is the outside program's until ReturnToGraphics).
void LeaveGraphics(Session& s);
// Reopens the graphics screen. When it cannot be reopened the program is asked to end (as when
// its display goes away, closing the Database on the way) and false is returned.
bool ReturnToGraphics(Session& s);
// Runs a program directly, not through the command interpreter; graphics must be left.
dos::ExecResult RunDirectly(Session& s, std::string_view program, std::string_view tail);
// Runs "<COMSPEC> /C <command>"; graphics must be left.
dos::ExecResult RunThroughInterpreter(Session& s, std::string_view command);

}  // namespace session
