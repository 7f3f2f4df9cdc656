// Stands in for the Text panel until it is built: the File menu's Text button only beeps.
#include "output/text_panel.h"
#include "session/session.h"
#include "ui/buttons.h"

namespace output {

void RunTextPanel(session::Session& s) {
  ui::Beep(s.tk());
}

}  // namespace output
