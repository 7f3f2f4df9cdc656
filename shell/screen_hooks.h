// The screens and commands that other parts of QDMain plug into the shell. The MAIN-screen
// loop checks each command's guards (JoinMode, SelectMode, an empty list, ...), shows its
// status message and asks for confirmation where needed, then calls the hook. A command
// whose hook is empty beeps, as a refused command does.
//
// The MAIN screen (shell/main_screen_hooks.h) plugs in the record panel hooks.
#pragma once

#include <functional>

#include "shell/commands.h"

namespace shell {

struct App;

// The Joins panel as the record panel shows it.
struct JoinsView {
  int count = 0;            // joins shown, 0..8
  int highlighted = 32767;  // row 1..8, or 32767 for none
  int origin = 32767;       // the row pointing back, or 32767
};

// What Get and Search report back to the loop.
struct GetOutcome {
  bool found = false;
  bool cancelled = false;
};

struct ScreenHooks {
  using Action = std::function<void(App&)>;

  // --- the record panel and its commands (MAIN screen) -------------------------------------
  // Reads the ItemList's current item into the CurrentRecord and draws it, with the joins
  // panel, the Program marker and the item counter; with an empty list, the empty panel.
  Action show_record;
  // Empties the MAIN screen's fields (start-up, before the first screen).
  Action clear_fields;
  // Redraws the record area in full after a dialog or another screen drew over it.
  Action draw_record_panel;
  Action add_blank_record;     // AddBlankRecord (the guards and status are the loop's)
  Action delete_shown_record;  // DeleteShownRecord, after confirmation
  Action modify_shown_record;  // ModifyShownRecord (the record editor)
  std::function<void(App&, bool forward)> step_item;  // StepItem
  Action start_join;   // StartJoin: JoinMode on (the loop draws the button down)
  Action cancel_join;  // CancelJoin: JoinMode off (the loop draws the button up)
  // Moves the joins highlight; for kToClickedRow, click_y is the pointer's y (a click on the
  // highlighted row follows that join).
  std::function<void(App&, JoinsMove move, int click_y)> move_join_highlight;
  Action follow_join;      // FollowJoin
  Action retrace;          // Retrace (the loop has checked the stack is not empty)
  Action break_join;       // BreakJoin, after confirmation
  Action paste_record;     // PasteRecord, after confirmation
  Action redate_to_today;  // RedateToToday (Ctrl-R), with a current item
  // The program box; run_at_once for F4.
  std::function<void(App&, bool run_at_once)> program_box;
  Action free_space_report;  // FreeSpaceReport, once after a backup
  // The Joins panel as shown (join count, highlighted and origin rows), for the guards of
  // the joins commands and Break. Unset: no joins.
  std::function<JoinsView(const App&)> joins_view;
  // Told whenever something else drew over the record area (marker 'X' after an error report,
  // ' ' after a redraw of the MAIN screen), so that the next show_record draws the panel in
  // full.
  std::function<void(App&, char marker)> record_area_drawn_over;

  // --- other screens -----------------------------------------------------------------------
  Action list_screen;                      // the LIST screen
  std::function<GetOutcome(App&)> get;     // the Get panel
  std::function<GetOutcome(App&)> search;  // keyword search
  Action file_menu;                        // the File menu
  Action help;                             // the help screens
};

}  // namespace shell
