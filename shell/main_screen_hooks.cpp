/*
 * Fills the shell's hook table with small functions that pass each call on to the mainscreen
 * library. All of them share one Binding, which makes the MainContext on the first call that needs
 * it and then keeps it, so the screen state lasts from one hook to the next. The joins query is
 * the exception: it reads the context but never makes it.
 */
#include "shell/main_screen_hooks.h"

#include <memory>

#include "mainscreen/mainscreen.h"
#include "shell/app.h"
#include "shell/hand_off.h"

namespace shell {
namespace {

// The MAIN screen's context, made when it is first needed: it draws with the toolkit,
// which exists only once the screens are laid out.
struct Binding {
  std::unique_ptr<mainscreen::MainContext> ctx;

  // Only the first call uses its argument. Later calls return the same context whatever App they
  // pass, so one Binding serves one App, which must outlive it: the context keeps a pointer into
  // app.carried and a callback that refers to the App.
  mainscreen::MainContext& Get(App& app) {
    if (!ctx) {
      ctx = std::make_unique<mainscreen::MainContext>(app.tk(), app.dos, app.settings, app.db,
                                                      *app.list, app.modes);
      ctx->run_record_program = [&app] { RunRecordProgram(app); };
      ctx->paste_checks = &app.carried.paste_marks;
    }
    return *ctx;
  }
};

}  // namespace

void InstallMainScreenHooks(App& app) {
  // Each hook holds its own copy of this pointer, which keeps the Binding alive after the function
  // has returned.
  const auto b = std::make_shared<Binding>();
  ScreenHooks& h = app.hooks;
  h.show_record = [b](App& a) { mainscreen::ShowRecord(b->Get(a)); };
  h.draw_record_panel = [b](App& a) { mainscreen::DrawRecordPanel(b->Get(a)); };
  h.clear_fields = [b](App& a) {
    mainscreen::MainContext& ctx = b->Get(a);
    // The fields are made anew from the settings at the time of the call, so a changed date style
    // takes effect here.
    ctx.screen.fields = mainscreen::MakeRecordFields(config::EffectiveDateStyle(a.settings));
    mainscreen::ForgetRecordPanel(ctx, mainscreen::activity::kNone);
  };
  h.add_blank_record = [b](App& a) { mainscreen::AddBlankRecord(b->Get(a)); };
  h.delete_shown_record = [b](App& a) { mainscreen::DeleteShownRecord(b->Get(a)); };
  h.modify_shown_record = [b](App& a) { mainscreen::ModifyShownRecord(b->Get(a)); };
  h.step_item = [b](App& a, bool forward) {
    mainscreen::StepItem(b->Get(a),
                         forward ? mainscreen::Direction::kNext : mainscreen::Direction::kPrevious);
  };
  h.start_join = [b](App& a) { mainscreen::StartJoin(b->Get(a)); };
  h.cancel_join = [b](App& a) { mainscreen::CancelJoin(b->Get(a)); };
  // The last argument is ignored, because ClickJoinsPanel finds the row itself. For the other
  // moves true means forward and false backward.
  h.move_join_highlight = [b](App& a, JoinsMove move, int) {
    if (move == JoinsMove::kToClickedRow) {
      mainscreen::ClickJoinsPanel(b->Get(a));  // the row under the pointer
    } else {
      mainscreen::MoveJoinHighlight(b->Get(a), move == JoinsMove::kForward);
    }
  };
  h.follow_join = [b](App& a) { mainscreen::FollowJoin(b->Get(a)); };
  h.retrace = [b](App& a) { mainscreen::Retrace(b->Get(a)); };
  h.break_join = [b](App& a) { mainscreen::BreakJoin(b->Get(a)); };
  h.paste_record = [b](App& a) { mainscreen::PasteRecord(b->Get(a)); };
  h.redate_to_today = [b](App& a) { mainscreen::RedateToToday(b->Get(a)); };
  h.program_box = [b](App& a, bool run_at_once) { mainscreen::ProgramBox(b->Get(a), run_at_once); };
  h.free_space_report = [b](App& a) { mainscreen::FreeSpaceReport(b->Get(a)); };
  h.joins_view = [b](const App&) {
    JoinsView view;
    // Before the context exists the default view is returned, so asking for the joins early does
    // not build the screen.
    if (b->ctx) {
      const mainscreen::JoinsState& j = b->ctx->screen.joins;
      view.count = j.count;
      view.highlighted = j.highlighted;
      view.origin = j.origin;
    }
    return view;
  };
  h.record_area_drawn_over = [b](App& a, char marker) {
    mainscreen::ForgetRecordPanel(b->Get(a), marker);
  };
}

}  // namespace shell
