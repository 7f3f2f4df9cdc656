/*
 * Ties a Session's parts together: the Database gets the session's DOS machine and, once a shell
 * is installed, reports its failures through it.
 */
#include "session/session.h"

namespace session {

Session::Session(dos::Machine& dos_in)
    : dos(dos_in), list(std::make_unique<ItemList>()), marks(std::make_unique<SelectionMarks>()) {
  db.dos = &dos;
}

void InstallShell(Session& s, std::unique_ptr<ShellServices> shell) {
  s.shell = std::move(shell);
  // Passes no ownership: the Session keeps the shell alive.
  s.db.reporter = s.shell.get();
}

void MarkRecordAreaDrawnOver(Session& s, char marker) {
  s.last_activity = marker;
}

JoinsView ShownJoins(const Session& s) {
  return s.screens.main != nullptr ? s.screens.main->Joins() : JoinsView{};
}

}  // namespace session
