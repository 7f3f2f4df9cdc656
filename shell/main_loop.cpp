/*
 * Turns keys and clicks into commands and carries them out, one at a time. MainLoop alternates
 * WaitCommand, which waits for input and picks a command, with RunCommand, which checks the modes
 * and the ItemList, shows a status, asks for confirmation where needed and calls a view in
 * app.screens. The toolkit's mouse state, button flags and status line are shared by all these
 * steps, so ClearCommands is called between them to keep old input from being taken for new. After
 * another screen has covered the MAIN screen, RedrawMainScreen brings it back.
 */
#include "shell/main_loop.h"

#include "session/session.h"
#include "shell/caption.h"
#include "shell/hand_off.h"
#include "shell/terminate.h"
#include "store/chains.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace shell {
namespace {

// The command buttons in the order a click is tested against them.
struct ButtonCommand {
  // A pointer to member names a place in the layout rather than an address, so the table can be
  // constant and is applied to the toolkit's own layout at the time of use.
  ui::Button ui::MainScreenLayout::*button;
  Command command;
};
// Read in both directions: WaitCommand goes from a clicked button to its command, ButtonOf from a
// command to its button. A second row for the same command would never be found by ButtonOf.
constexpr ButtonCommand kClickOrder[] = {
    {&ui::MainScreenLayout::dos, Command::kDos},
    {&ui::MainScreenLayout::help, Command::kHelp},
    {&ui::MainScreenLayout::add, Command::kAdd},
    {&ui::MainScreenLayout::del, Command::kDel},
    {&ui::MainScreenLayout::list, Command::kList},
    {&ui::MainScreenLayout::mod, Command::kMod},
    {&ui::MainScreenLayout::get, Command::kGet},
    {&ui::MainScreenLayout::search, Command::kSearch},
    {&ui::MainScreenLayout::previous, Command::kPrevious},
    {&ui::MainScreenLayout::next, Command::kNext},
    {&ui::MainScreenLayout::brk, Command::kBreak},
    {&ui::MainScreenLayout::paste, Command::kPaste},
    {&ui::MainScreenLayout::exec, Command::kExec},
    {&ui::MainScreenLayout::file, Command::kFile},
    {&ui::MainScreenLayout::exit, Command::kExit},
};

// The button a key of the key map presses (none for Join, which draws its own state, and for
// the commands without a button).
ui::Button* ButtonOf(session::Session& app, Command command) {
  for (const ButtonCommand& bc : kClickOrder) {
    if (bc.command == command) return &(app.tk().layout.main.*bc.button);
  }
  return nullptr;
}

bool HasCurrentItem(const session::Session& app) {
  return app.list->CurrentSlot().has_value();
}

// Only beeps. The caller still has to return, and Del, Break and the DOS shell also use it as the
// warning ahead of their confirmation.
void Refuse(session::Session& app) {
  ui::Beep(app.tk());
}

// The guard for commands that may run in neither mode. Commands that are allowed in one of the two
// test that flag directly: Get, Search and Retrace, for instance, still work during a join.
bool Busy(const session::Session& app) {
  return app.modes.join_mode || app.modes.select_mode;
}

// Runs a command of a screen, or refuses it when no such screen is plugged in.
template <typename View, typename... Params, typename... Args>
bool OnScreen(session::Session& app, const std::unique_ptr<View>& view,
              void (View::*command)(Params...), Args&&... args) {
  // The result says only that the view's method was called, not that it achieved anything. Callers
  // use it to decide whether the caption or the screen needs drawing again.
  if (!view) {
    Refuse(app);
    return false;
  }
  ((*view).*command)(std::forward<Args>(args)...);
  return true;
}

// Unlike OnScreen this stays silent without a MAIN view, since it is part of redrawing and not a
// command the user could be refused.
void ShowRecord(session::Session& app) {
  if (app.screens.main) app.screens.main->ShowRecord();
}

// Messages that say why: each stays on the status line until the next key or click, where
// "Ready" would otherwise replace it before anyone could read it.
bool KeptUntilInput(int shown) {
  // MainLoop asks this before showing "Ready", WaitCommand once input has arrived. A new message
  // that has to outlast its command must be added here, or MainLoop overwrites it at once.
  return shown == ui::status::kFileFull || shown == ui::status::kNoMatch ||
         shown == ui::status::kFullyRetraced || shown == ui::status::kClaimTakenOver;
}

// Sets the lasting state of the button: it stays down for as long as join mode is on, where other
// buttons only show a short press.
void DrawJoinButton(session::Session& app, bool down) {
  ui::Button& join = app.tk().layout.main.join;
  join.down = down;
  ui::DrawButton(app.tk(), join);
}

// Get and Search: a found list opens the LIST screen; otherwise the MAIN screen comes back,
// and when nothing was found without a cancel the user is told so.
void RunRetrieval(session::Session& app, int status,
                  session::GetOutcome (session::FinderView::*find)()) {
  ui::ShowStatus(app.tk(), status);
  if (!app.screens.finder) {
    Refuse(app);
    return;
  }
  // Found and cancelled are separate answers. Found without cancel goes to the LIST screen,
  // neither of them gives "no match" and a beep, and a cancel just brings the MAIN screen back,
  // whatever was found.
  const session::GetOutcome outcome = ((*app.screens.finder).*find)();
  if (outcome.found && !outcome.cancelled) {
    DrawCaption(app);
    if (app.screens.list) app.screens.list->Show();
    RedrawMainScreen(app);
  } else {
    RedrawMainScreen(app);
    if (!outcome.found && !outcome.cancelled) {
      ui::ShowStatus(app.tk(), ui::status::kNoMatch);
      Refuse(app);
    }
  }
  ClearCommands(app);
}

void Save(session::Session& app) {
  if (Busy(app)) return Refuse(app);
  ui::ShowStatus(app.tk(), ui::status::kSaving);
  // Brings the LookupFile on disk up to date (or erases an empty Database and creates it
  // anew) and claims the Database again.
  store::SaveDatabase(app.db);
  // The caption is drawn again once the save is over, so that it shows the Database as the save
  // left it.
  DrawCaption(app);
}

void CancelJoin(session::Session& app) {
  if (app.screens.main) {
    app.screens.main->CancelJoin();
  } else {
    // Without a MAIN view there is no screen state to undo, so ending the mode is enough. Both
    // callers draw the "Join" button up afterwards.
    app.modes.EndJoin();
  }
}

// Works as a switch: in join mode it cancels, otherwise it tries to start a join. Select mode is
// tested first, so there the button is only shown pressed and refused.
void Join(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  ui::Button& join = tk.layout.main.join;
  if (app.modes.select_mode) {
    ui::PressButton(tk, join);
    return Refuse(app);
  }
  if (app.modes.join_mode) {
    CancelJoin(app);
    return DrawJoinButton(app, false);
  }
  // Only the last join place is looked at: once it is taken, the record counts as full and no new
  // join can start from it.
  const bool place_free = app.db.current.data.joins[store::kJoinPlaces - 1] == store::kNone;
  if (app.list->count > 0 && place_free && app.screens.main) {
    app.screens.main->StartJoin();
    // StartJoin may decline, so the button is drawn from the mode as it stands after the call and
    // not simply as down.
    DrawJoinButton(app, app.modes.join_mode);
    // The MAIN screen refuses a join from a record it cannot show (deleted or out of range).
    if (!app.modes.join_mode) Refuse(app);
    return;
  }
  join.down = false;
  ui::PressButton(tk, join);
  Refuse(app);
}

}  // namespace

void ClearCommands(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  while (ui::KeyWaiting(tk)) ui::ReadKeyCode(tk);
  // The mouse is queried before the counts are reset, so that presses picked up by this query are
  // dropped along with the older ones.
  ui::QueryMouse(tk);
  tk.mouse.press_count = 0;
  tk.mouse.press_pending = false;
  for (ui::Button* b : ui::MainCommandButtons(tk.layout)) b->clicked = false;
  for (ui::Button* b : ui::ListCommandButtons(tk.layout)) b->clicked = false;
  tk.layout.main.dos.clicked = tk.layout.main.help.clicked = false;
  tk.layout.list.join.clicked = tk.layout.list.slider_thumb.clicked = false;
  for (ui::Button& b : tk.layout.list.select_mode) b.clicked = false;
  tk.selection = false;
}

// Input given before the call is lost, because ClearCommands runs first. It runs only once,
// though, so a key that is not in the key map does not take the input behind it along. In each
// pass a quit request comes before a key, and a key before the mouse.
ChosenCommand WaitCommand(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  ClearCommands(app);
  for (;;) {
    ui::WaitForInput(tk);
    // Asked to end from outside (a signal, the window's close button): eXit.
    if (ui::QuitRequested(tk)) return {Command::kExit};
    // Any input ends a kept message, even a key that the map then ignores.
    if (KeptUntilInput(tk.status_shown)) ui::ShowStatus(tk, ui::status::kReady);
    if (ui::KeyWaiting(tk)) {
      const DecodedKey key = DecodeMainKey(ui::ReadKeyCode(tk), app.modes.join_mode);
      if (key.command == Command::kNone) continue;  // not in the key map: ignored
      if (ui::Button* b = ButtonOf(app, key.command)) ui::PressButton(tk, *b);
      return {key.command, key.move, 0, key.run_at_once};
    }
    for (const ButtonCommand& bc : kClickOrder) {
      if (ui::ClickButton(tk, tk.layout.main.*bc.button)) return {bc.command};
    }
    // "Join" is tested apart from the table because its look follows join mode and is drawn by
    // Join itself.
    if (ui::TestButton(tk, tk.layout.main.join)) return {Command::kJoin};
    if (ui::ClickInside(tk.mouse, tk.layout.main.joins.rect)) {
      tk.selection = true;
      return {Command::kJoinsPanel, session::JoinsMove::kToClickedRow, tk.mouse.press_y};
    }
  }
}

// Clearing first keeps the input that chose the command from confirming it as well. Exactly one
// further input is then used up, whether it confirms or not. For Del the keys are 'D' and the Del
// key: either one returns true, while 'X' returns false and is not run as a command.
bool ConfirmAgain(session::Session& app, ui::Button& button, ui::KeyCode key,
                  ui::KeyCode other_key) {
  ui::Toolkit& tk = app.tk();
  ClearCommands(app);
  ui::WaitForInput(tk);
  if (ui::QuitRequested(tk)) return false;
  if (ui::KeyWaiting(tk)) {
    const ui::KeyCode code = ui::ReadKeyCode(tk);
    // An other_key of 0 means there is no second key. Without the test for 0, a key code of 0
    // would equal it and count as a confirmation.
    if (code != key && (other_key == 0 || code != other_key)) return false;
    ui::PressButton(tk, button);
    return true;
  }
  return ui::ClickButton(tk, button);
}

// Most cases follow one order: guards, status message, confirmation, the view's method, then the
// caption if the current item or the Database may have changed. Guards come first so that a
// refused command changes nothing. ClearCommands at the end drops what was typed or clicked while
// the command ran.
void RunCommand(session::Session& app, const ChosenCommand& chosen) {
  ui::Toolkit& tk = app.tk();
  ui::MainScreenLayout& m = tk.layout.main;
  const std::unique_ptr<session::MainScreenView>& screen = app.screens.main;
  using session::MainScreenView;
  session::ItemList& list = *app.list;
  switch (chosen.command) {
    case Command::kNone:
      return;
    case Command::kSave:
      return Save(app);
    case Command::kClearClipboard:
      tk.clipboard = ui::Clipboard{};
      return ui::ShowClipboard(tk);
    case Command::kRedate:
      // Without a current item there is no record to redate: refused like Mod and Exec.
      if (!HasCurrentItem(app)) return Refuse(app);
      OnScreen(app, screen, &MainScreenView::RedateToToday);
      return;
    case Command::kDos:
      if (Busy(app)) return Refuse(app);
      Refuse(app);  // the warning beep before the confirmation
      ui::ShowStatus(tk, ui::status::kDos);
      // DosShell does not return, so the line after it is reached only when the user did not
      // confirm.
      if (ConfirmAgain(app, m.dos, 'O')) DosShell(app);
      return;
    case Command::kHelp:
      ui::ShowStatus(tk, ui::status::kHelping);
      if (OnScreen(app, app.screens.help, &session::HelpView::Show, session::HelpCaller::kMain)) {
        RedrawMainScreen(app);
      }
      ClearCommands(app);
      return;
    case Command::kAdd:
      if (Busy(app)) return Refuse(app);
      // Asked before the view is called, so a full Database never gets as far as a blank record.
      // The message is one that KeptUntilInput holds on the status line.
      if (!store::CanAdd(app.db)) {
        ui::ShowStatus(tk, ui::status::kFileFull);
        return Refuse(app);
      }
      ClearCommands(app);
      ui::ShowStatus(tk, ui::status::kAdding);
      if (OnScreen(app, screen, &MainScreenView::AddBlankRecord)) DrawCaption(app);
      ClearCommands(app);
      return;
    case Command::kDel:
      if (Busy(app)) return Refuse(app);
      // This beep has two roles: with a current item it warns before the confirmation, without one
      // it is the whole refusal.
      Refuse(app);
      if (!HasCurrentItem(app)) return;
      ui::ShowStatus(tk, ui::status::kDeleting);
      if (!ConfirmAgain(app, m.del, 'D', ui::keycode::kDel)) return;
      ui::ShowStatus(tk, ui::status::kWait);
      if (OnScreen(app, screen, &MainScreenView::DeleteShownRecord)) DrawCaption(app);
      ClearCommands(app);
      return;
    case Command::kMod:
      if (Busy(app) || !HasCurrentItem(app)) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kModifying);
      OnScreen(app, screen, &MainScreenView::ModifyShownRecord);
      ClearCommands(app);
      return;
    case Command::kList:
      if (list.count == 0) return Refuse(app);
      if (OnScreen(app, app.screens.list, &session::ListScreenView::Show)) RedrawMainScreen(app);
      ClearCommands(app);
      return;
    case Command::kGet:
      if (app.modes.select_mode) return Refuse(app);
      return RunRetrieval(app, ui::status::kGetting, &session::FinderView::Get);
    case Command::kSearch:
      if (app.modes.select_mode) return Refuse(app);
      return RunRetrieval(app, ui::status::kSearching, &session::FinderView::Search);
    case Command::kPrevious:
    case Command::kNext:
      // Stepping needs a second item: a count of 1 is refused, a count of 2 is enough.
      if (app.modes.join_mode || list.count < 2) return Refuse(app);
      if (OnScreen(app, screen, &MainScreenView::StepItem, chosen.command == Command::kNext))
        DrawCaption(app);
      return;
    case Command::kJoin:
      return Join(app);
    case Command::kJoinsPanel: {
      if (app.modes.select_mode) return Refuse(app);
      // Moving the highlight with no joins shown is ignored without a beep, whereas following a
      // join in the same state is refused with one.
      if (session::ShownJoins(app).count == 0) return;
      // A click on the highlighted row follows its join to another current item.
      const std::optional<int16_t> shown = list.CurrentSlot();
      // The operands run from left to right, so CurrentSlot is read again after the move. The
      // caption is drawn only when the slot differs from the one noted above.
      if (OnScreen(app, screen, &MainScreenView::MoveJoinHighlight, chosen.move) &&
          list.CurrentSlot() != shown) {
        DrawCaption(app);
      }
      return;
    }
    case Command::kFollowJoin:
      if (app.modes.select_mode || session::ShownJoins(app).count == 0 ||
          session::ShownJoins(app).highlighted == store::kNone) {
        return Refuse(app);
      }
      if (OnScreen(app, screen, &MainScreenView::FollowJoin)) DrawCaption(app);
      return;
    case Command::kRetrace:
      if (app.modes.select_mode) return Refuse(app);
      // A depth of 0 means there is no followed join left to go back over.
      if (list.retrace_depth == 0) {
        ui::ShowStatus(tk, ui::status::kFullyRetraced);
        return Refuse(app);
      }
      if (OnScreen(app, screen, &MainScreenView::Retrace)) DrawCaption(app);
      return;
    case Command::kCancelJoin:
      // No guard is needed for the mode here, since the key map gives this command only during a
      // join.
      CancelJoin(app);
      return DrawJoinButton(app, false);
    case Command::kBreak:
      if (Busy(app)) return Refuse(app);
      // As with Del, the beep is a warning when a join is highlighted and the refusal when none
      // is.
      Refuse(app);
      if (session::ShownJoins(app).highlighted == store::kNone ||
          session::ShownJoins(app).count == 0)
        return;
      ui::ShowStatus(tk, ui::status::kBreaking);
      if (!ConfirmAgain(app, m.brk, 'B')) return;
      OnScreen(app, screen, &MainScreenView::BreakJoin);
      ui::ShowStatus(tk, ui::status::kWait);
      ClearCommands(app);
      return;
    case Command::kPaste:
      if (Busy(app) || !list.paste_filled()) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kPasting);
      if (!ConfirmAgain(app, m.paste, 'P')) return;
      OnScreen(app, screen, &MainScreenView::PasteRecord);
      ui::ShowStatus(tk, ui::status::kWait);
      ClearCommands(app);
      return;
    case Command::kExec:
      if (app.modes.join_mode || !HasCurrentItem(app)) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kExec);
      OnScreen(app, screen, &MainScreenView::ProgramBox, chosen.run_at_once);
      return;
    case Command::kFile:
      if (Busy(app)) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kFile);
      OnScreen(app, app.screens.file_menu, &session::FileMenuView::Show);
      ClearCommands(app);
      return;
    case Command::kExit:
      // Terminate does not close the Database, so closing has to come first.
      store::CloseDatabase(app.db);
      Terminate(app);
  }
}

void MainLoop(session::Session& app) {
  for (;;) {
    if (!KeptUntilInput(app.tk().status_shown)) ui::ShowStatus(app.tk(), ui::status::kReady);
    RunCommand(app, WaitCommand(app));
  }
}

namespace {

// The order matters: the screen goes first because it covers the rest, then the record area is
// marked as drawn over, and only then is the record shown. Marked later, the record view could
// take its panel for intact and leave parts of it undrawn.
void DrawMainScreenWithRecord(session::Session& app, ui::Redraw redraw) {
  ui::DrawMainScreen(app.tk(), redraw);
  // Taken from the mode, so a join begun before another screen was opened still shows its button
  // down.
  DrawJoinButton(app, app.modes.join_mode);
  if (redraw == ui::Redraw::kFull) ui::ShowClipboard(app.tk());
  session::MarkRecordAreaDrawnOver(app, ' ');  // the record panel must be drawn in full
  ShowRecord(app);
  DrawCaption(app);
}

}  // namespace

void RedrawMainScreen(session::Session& app) {
  DrawMainScreenWithRecord(app, ui::Redraw::kPartial);
}

void DrawWholeMainScreen(session::Session& app) {
  DrawMainScreenWithRecord(app, ui::Redraw::kFull);
}

}  // namespace shell
