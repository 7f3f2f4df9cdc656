#include "retrieval/finder.h"

#include "retrieval/get_panel.h"
#include "ui/buttons.h"

namespace retrieval {

session::GetOutcome Finder::Get() {
  return RunGet(s_);
}

session::GetOutcome Finder::Search() {
  // The Search panel is still to come: refused, and the screen is drawn again as after a cancel.
  ui::Beep(s_.tk());
  return {false, true};
}

}  // namespace retrieval
