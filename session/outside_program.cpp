#include "session/outside_program.h"

#include <string>

#include "session/session.h"
#include "ui/graphics.h"

namespace session {

void LeaveGraphics(Session& s) {
  if (s.toolkit) ui::CloseGraphics(s.tk());
}

bool ReturnToGraphics(Session& s) {
  if (!s.toolkit || ui::OpenGraphics(s.tk())) return true;
  if (s.shell) s.shell->GraphicsLost();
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
