// The help panel of the MAIN and LIST screens: ten lines of text (the about text, the LIST
// guide or a subject of the help file), the calling screen's subject buttons, the screen map,
// "View manual" and "Cancel".
#pragma once

#include "output/help_file.h"
#include "session/screens.h"
#include "session/session.h"

namespace output {

// What the panel showed last and how it was left; the tests read it, the screens redraw.
struct HelpOutcome {
  HelpLines lines;         // the ten lines last drawn
  int subject = 0;         // the subject last shown, 0 for the opening text
  bool map_shown = false;  // the screen map was the last thing drawn
  bool io_problem = false;
  bool manual_viewed = false;
};

HelpOutcome RunHelpPanel(session::Session& s, session::HelpCaller caller);

// The manual's DOS name: the help file's directory and "QUILLDEX.DOC".
std::string ManualPath(const session::Session& s);

// The session's HelpView.
class HelpScreen final : public session::HelpView {
 public:
  explicit HelpScreen(session::Session& s) : s_(s) {}
  void Show(session::HelpCaller caller) override { RunHelpPanel(s_, caller); }

 private:
  session::Session& s_;
};

}  // namespace output
