#include "shell/main_loop.h"

#include "shell/app.h"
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
  ui::Button ui::MainScreenLayout::*button;
  Command command;
};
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
ui::Button* ButtonOf(App& app, Command command) {
  for (const ButtonCommand& bc : kClickOrder) {
    if (bc.command == command) return &(app.tk().layout.main.*bc.button);
  }
  return nullptr;
}

bool HasCurrentItem(const App& app) {
  return app.list->CurrentSlot().has_value();
}

void Refuse(App& app) {
  ui::Beep(app.tk());
}

bool Busy(const App& app) {
  return app.modes.join_mode || app.modes.select_mode;
}

// Calls a hook, or refuses when no part has plugged one in.
template <typename Hook, typename... Args>
bool CallHook(App& app, const Hook& hook, Args&&... args) {
  if (!hook) {
    Refuse(app);
    return false;
  }
  hook(app, std::forward<Args>(args)...);
  return true;
}

void ShowRecord(App& app) {
  if (app.hooks.show_record) app.hooks.show_record(app);
}

void DrawJoinButton(App& app, bool down) {
  ui::Button& join = app.tk().layout.main.join;
  join.down = down;
  ui::DrawButton(app.tk(), join);
}

// Get and Search: a found list opens the LIST screen; otherwise the MAIN screen comes back,
// and when nothing was found without a cancel the user is told so.
void RunRetrieval(App& app, int status, const std::function<GetOutcome(App&)>& hook) {
  ui::ShowStatus(app.tk(), status);
  if (!hook) {
    Refuse(app);
    return;
  }
  const GetOutcome outcome = hook(app);
  if (outcome.found && !outcome.cancelled) {
    DrawCaption(app);
    if (app.hooks.list_screen) {
      app.hooks.list_screen(app);
    }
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

void Save(App& app) {
  if (Busy(app)) return Refuse(app);
  ui::ShowStatus(app.tk(), ui::status::kSaving);
  // Brings the LookupFile on disk up to date (or erases an empty Database and creates it
  // anew) and claims the Database again.
  store::SaveDatabase(app.db);
  DrawCaption(app);
}

void Join(App& app) {
  ui::Toolkit& tk = app.tk();
  ui::Button& join = tk.layout.main.join;
  if (app.modes.select_mode) {
    ui::PressButton(tk, join);
    return Refuse(app);
  }
  if (app.modes.join_mode) {
    if (app.hooks.cancel_join) {
      app.hooks.cancel_join(app);
    } else {
      app.modes.EndJoin();
    }
    return DrawJoinButton(app, false);
  }
  const bool place_free = app.db.current.data.joins[store::kJoinPlaces - 1] == store::kNone;
  if (app.list->count > 0 && place_free && app.hooks.start_join) {
    app.hooks.start_join(app);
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

void ClearCommands(App& app) {
  ui::Toolkit& tk = app.tk();
  while (ui::KeyWaiting(tk)) ui::ReadKeyCode(tk);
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

ChosenCommand WaitCommand(App& app) {
  ui::Toolkit& tk = app.tk();
  ClearCommands(app);
  for (;;) {
    ui::WaitForInput(tk);
    // Asked to end from outside (a signal, the window's close button): eXit.
    if (ui::QuitRequested(tk)) return {Command::kExit};
    if (ui::KeyWaiting(tk)) {
      const DecodedKey key = DecodeMainKey(ui::ReadKeyCode(tk), app.modes.join_mode);
      if (key.command == Command::kNone) continue;  // not in the key map: ignored
      if (ui::Button* b = ButtonOf(app, key.command)) ui::PressButton(tk, *b);
      return {key.command, key.move, 0, key.run_at_once};
    }
    for (const ButtonCommand& bc : kClickOrder) {
      if (ui::ClickButton(tk, tk.layout.main.*bc.button)) return {bc.command};
    }
    if (ui::TestButton(tk, tk.layout.main.join)) return {Command::kJoin};
    if (ui::ClickInside(tk.mouse, tk.layout.main.joins.rect)) {
      tk.selection = true;
      return {Command::kJoinsPanel, JoinsMove::kToClickedRow, tk.mouse.press_y};
    }
  }
}

bool ConfirmAgain(App& app, ui::Button& button, ui::KeyCode key, ui::KeyCode other_key) {
  ui::Toolkit& tk = app.tk();
  ClearCommands(app);
  ui::WaitForInput(tk);
  if (ui::QuitRequested(tk)) return false;
  if (ui::KeyWaiting(tk)) {
    const ui::KeyCode code = ui::ReadKeyCode(tk);
    if (code != key && (other_key == 0 || code != other_key)) return false;
    ui::PressButton(tk, button);
    return true;
  }
  return ui::ClickButton(tk, button);
}

void RunCommand(App& app, const ChosenCommand& chosen) {
  ui::Toolkit& tk = app.tk();
  ui::MainScreenLayout& m = tk.layout.main;
  ScreenHooks& h = app.hooks;
  listscreen::ItemList& list = *app.list;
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
      CallHook(app, h.redate_to_today);
      return;
    case Command::kDos:
      if (Busy(app)) return Refuse(app);
      Refuse(app);  // the warning beep before the confirmation
      ui::ShowStatus(tk, ui::status::kDos);
      if (ConfirmAgain(app, m.dos, 'O')) DosShell(app);
      return;
    case Command::kHelp:
      ui::ShowStatus(tk, ui::status::kHelping);
      if (CallHook(app, h.help)) RedrawMainScreen(app);
      ClearCommands(app);
      return;
    case Command::kAdd:
      if (Busy(app)) return Refuse(app);
      if (!store::CanAdd(app.db)) {
        ui::ShowStatus(tk, ui::status::kFileFull);
        return Refuse(app);
      }
      ClearCommands(app);
      ui::ShowStatus(tk, ui::status::kAdding);
      if (CallHook(app, h.add_blank_record)) DrawCaption(app);
      ClearCommands(app);
      return;
    case Command::kDel:
      if (Busy(app)) return Refuse(app);
      Refuse(app);
      if (!HasCurrentItem(app)) return;
      ui::ShowStatus(tk, ui::status::kDeleting);
      if (!ConfirmAgain(app, m.del, 'D', ui::keycode::kDel)) return;
      ui::ShowStatus(tk, ui::status::kWait);
      if (CallHook(app, h.delete_shown_record)) DrawCaption(app);
      ClearCommands(app);
      return;
    case Command::kMod:
      if (Busy(app) || !HasCurrentItem(app)) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kModifying);
      CallHook(app, h.modify_shown_record);
      ClearCommands(app);
      return;
    case Command::kList:
      if (list.count == 0) return Refuse(app);
      if (CallHook(app, h.list_screen)) RedrawMainScreen(app);
      ClearCommands(app);
      return;
    case Command::kGet:
      if (app.modes.select_mode) return Refuse(app);
      return RunRetrieval(app, ui::status::kGetting, h.get);
    case Command::kSearch:
      if (app.modes.select_mode) return Refuse(app);
      return RunRetrieval(app, ui::status::kSearching, h.search);
    case Command::kPrevious:
    case Command::kNext:
      if (app.modes.join_mode || list.count < 2) return Refuse(app);
      if (CallHook(app, h.step_item, chosen.command == Command::kNext)) DrawCaption(app);
      return;
    case Command::kJoin:
      return Join(app);
    case Command::kJoinsPanel:
      if (app.modes.select_mode) return Refuse(app);
      if (ShownJoins(app).count == 0) return;
      CallHook(app, h.move_join_highlight, chosen.move, chosen.click_y);
      return;
    case Command::kFollowJoin:
      if (app.modes.select_mode || ShownJoins(app).count == 0 ||
          ShownJoins(app).highlighted == store::kNone) {
        return Refuse(app);
      }
      if (CallHook(app, h.follow_join)) DrawCaption(app);
      return;
    case Command::kRetrace:
      if (app.modes.select_mode) return Refuse(app);
      if (list.retrace_depth == 0) {
        ui::ShowStatus(tk, ui::status::kFullyRetraced);
        return Refuse(app);
      }
      if (CallHook(app, h.retrace)) DrawCaption(app);
      return;
    case Command::kCancelJoin:
      if (h.cancel_join) {
        h.cancel_join(app);
      } else {
        app.modes.EndJoin();
      }
      return DrawJoinButton(app, false);
    case Command::kBreak:
      if (Busy(app)) return Refuse(app);
      Refuse(app);
      if (ShownJoins(app).highlighted == store::kNone || ShownJoins(app).count == 0) return;
      ui::ShowStatus(tk, ui::status::kBreaking);
      if (!ConfirmAgain(app, m.brk, 'B')) return;
      CallHook(app, h.break_join);
      ui::ShowStatus(tk, ui::status::kWait);
      ClearCommands(app);
      return;
    case Command::kPaste:
      if (Busy(app) || !list.paste_filled()) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kPasting);
      if (!ConfirmAgain(app, m.paste, 'P')) return;
      CallHook(app, h.paste_record);
      ui::ShowStatus(tk, ui::status::kWait);
      ClearCommands(app);
      return;
    case Command::kExec:
      if (app.modes.join_mode || !HasCurrentItem(app)) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kExec);
      CallHook(app, h.program_box, chosen.run_at_once);
      return;
    case Command::kFile:
      if (Busy(app)) return Refuse(app);
      ui::ShowStatus(tk, ui::status::kFile);
      CallHook(app, h.file_menu);
      ClearCommands(app);
      return;
    case Command::kExit:
      store::CloseDatabase(app.db);
      Terminate(app);
  }
}

void MainLoop(App& app) {
  for (;;) {
    ui::ShowStatus(app.tk(), ui::status::kReady);
    RunCommand(app, WaitCommand(app));
  }
}

namespace {

void DrawMainScreenWithRecord(App& app, ui::Redraw redraw) {
  ui::DrawMainScreen(app.tk(), redraw);
  DrawJoinButton(app, app.modes.join_mode);
  if (redraw == ui::Redraw::kFull) ui::ShowClipboard(app.tk());
  MarkRecordAreaDrawnOver(app, ' ');  // the record panel must be drawn in full
  ShowRecord(app);
  DrawCaption(app);
}

}  // namespace

void RedrawMainScreen(App& app) {
  DrawMainScreenWithRecord(app, ui::Redraw::kPartial);
}

void DrawWholeMainScreen(App& app) {
  DrawMainScreenWithRecord(app, ui::Redraw::kFull);
}

}  // namespace shell
