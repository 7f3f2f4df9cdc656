// The screens of the shell's tests: each command of each screen is a hook a test can set
// (counting its calls, bringing a state about), so that the command loop runs without the
// real screens. An unset record command beeps, as a command without a screen is refused.
#pragma once

#include <functional>

#include "session/session.h"

namespace shelltest {

struct TestHooks {
  using Action = std::function<void(session::Session&)>;

  // The MAIN screen's record panel and its commands.
  Action show_record, clear_fields, add_blank_record, delete_shown_record, modify_shown_record;
  std::function<void(session::Session&, bool forward)> step_item;
  Action start_join, cancel_join;
  std::function<void(session::Session&, session::JoinsMove move, int click_y)> move_join_highlight;
  Action follow_join, retrace, break_join, paste_record, redate_to_today;
  std::function<void(session::Session&, bool run_at_once)> program_box;
  Action free_space_report;
  std::function<session::JoinsView(const session::Session&)> joins_view;

  // The other screens.
  Action list_screen;
  std::function<session::GetOutcome(session::Session&)> get, search;
  Action file_menu, help;
};

// Plugs into the session a fake for each screen some hook of which is set.
void PlugInFakeScreens(session::Session& s, TestHooks& hooks);

}  // namespace shelltest
