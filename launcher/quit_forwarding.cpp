/*
 * Keeps signal forwarding switched on just around the child's run and passes the run's result back
 * unchanged.
 */
#include "launcher/quit_forwarding.h"

#include "platform/quit/quit.h"

namespace launcher {

bool QuitRequested() {
  return quit::Requested();
}

dos::ExecResult RunQdMain(dos::Machine& dos, std::string_view program,
                          std::string_view command_tail) {
  quit::ForwardToChild(true);
  const dos::ExecResult run = dos.Run(program, command_tail);
  quit::ForwardToChild(false);
  return run;
}

}  // namespace launcher
