#include "session/outside_program.h"

#include <string>

#include "platform/quit/quit.h"
#include "session/session.h"
#include "ui/graphics.h"

namespace session {

void LeaveGraphics(Session& s) {
  if (s.toolkit) ui::CloseGraphics(s.tk());
}

bool ReturnToGraphics(Session& s) {
  if (!s.toolkit || ui::OpenGraphics(s.tk())) return true;
  // Nothing is left to work on: the program is asked to end as when its display goes away, so
  // that it closes the Database on its way out.
  s.tk().device.RequestQuit(quit::Cause::kDisplayLost);
  return false;
}

dos::ExecResult RunDirectly(Session& s, std::string_view program, std::string_view tail) {
  return s.dos.Run(program, tail);
}

dos::ExecResult RunThroughInterpreter(Session& s, std::string_view command) {
  std::string tail = "/C ";
  tail += command;
  return s.dos.Run(s.environment.Comspec, tail);
}

}  // namespace session
