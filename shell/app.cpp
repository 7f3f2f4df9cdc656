/*
 * Sets up the program context and reaches the screens through hooks that may be unset.
 */
#include "shell/app.h"

namespace shell {

App::App(dos::Machine& dos_in)
    : dos(dos_in),
      list(std::make_unique<session::ItemList>()),
      marks(std::make_unique<session::SelectionMarks>()),
      reporter(*this) {
  // db points at this App's own reporter, so the App must outlive db's use of it.
  db.dos = &dos;
  db.reporter = &reporter;
}

void MarkRecordAreaDrawnOver(App& app, char marker) {
  app.last_activity = marker;
  if (app.hooks.record_area_drawn_over) app.hooks.record_area_drawn_over(app, marker);
}

JoinsView ShownJoins(const App& app) {
  return app.hooks.joins_view ? app.hooks.joins_view(app) : JoinsView{};
}

}  // namespace shell
