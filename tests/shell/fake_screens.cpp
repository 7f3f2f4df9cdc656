/*
 * Stands in for the session's screens by passing their calls on to the functions in a TestHooks.
 * PlugInFakeScreens looks at which hooks are set and installs a fake only for those screens,
 * leaving the other slots in s.screens as they were. The fakes keep references to the session and
 * the hooks, not copies, so both must outlive them. A hook replaced later therefore takes effect
 * at the next call.
 */
#include "tests/shell/fake_screens.h"

#include <memory>

#include "ui/buttons.h"
#include "ui/input.h"

namespace shelltest {
namespace {

// Tests the hook at each call, so a record command can be set or cleared after its fake is plugged
// in.
template <typename Hook, typename... Args>
void CallOrRefuse(session::Session& s, const Hook& hook, Args&&... args) {
  if (hook) {
    hook(s, std::forward<Args>(args)...);
  } else {
    ui::Beep(s.tk());
  }
}

class FakeMain final : public session::MainScreenView {
 public:
  FakeMain(session::Session& s, TestHooks& h) : s_(s), h_(h) {}
  void ShowRecord() override {
    if (h_.show_record) h_.show_record(s_);
  }
  void ClearFields() override {
    if (h_.clear_fields) h_.clear_fields(s_);
  }
  session::JoinsView Joins() const override {
    return h_.joins_view ? h_.joins_view(s_) : session::JoinsView{};
  }
  void AddBlankRecord() override { CallOrRefuse(s_, h_.add_blank_record); }
  void DeleteShownRecord() override { CallOrRefuse(s_, h_.delete_shown_record); }
  void ModifyShownRecord() override { CallOrRefuse(s_, h_.modify_shown_record); }
  void StepItem(bool forward) override { CallOrRefuse(s_, h_.step_item, forward); }
  // Stays silent without a hook: the command loop itself beeps when join mode is still off
  // afterwards, and a beep here would be counted twice.
  void StartJoin() override {
    if (h_.start_join) h_.start_join(s_);
  }
  void CancelJoin() override {
    if (h_.cancel_join) {
      h_.cancel_join(s_);
    } else {
      // Join mode must end even without a hook, or Esc would leave the session stuck in it.
      s_.modes.EndJoin();
    }
  }
  void MoveJoinHighlight(session::JoinsMove move) override {
    CallOrRefuse(s_, h_.move_join_highlight, move, static_cast<int>(s_.tk().mouse.press_y));
  }
  void FollowJoin() override { CallOrRefuse(s_, h_.follow_join); }
  void Retrace() override { CallOrRefuse(s_, h_.retrace); }
  void BreakJoin() override { CallOrRefuse(s_, h_.break_join); }
  void PasteRecord() override { CallOrRefuse(s_, h_.paste_record); }
  void RedateToToday() override { CallOrRefuse(s_, h_.redate_to_today); }
  void ProgramBox(bool run_at_once) override { CallOrRefuse(s_, h_.program_box, run_at_once); }
  void FreeSpaceReport() override {
    if (h_.free_space_report) h_.free_space_report(s_);
  }
  void KeepAskedDate(const std::string&, const std::string&, const std::string&) override {}

 private:
  session::Session& s_;
  TestHooks& h_;
};

class FakeList final : public session::ListScreenView {
 public:
  FakeList(session::Session& s, TestHooks& h) : s_(s), h_(h) {}
  // Calls without a test, since this fake is plugged in only when list_screen is set; clearing the
  // hook afterwards would make the call throw.
  void Show() override { h_.list_screen(s_); }

 private:
  session::Session& s_;
  TestHooks& h_;
};

class FakeFinder final : public session::FinderView {
 public:
  FakeFinder(session::Session& s, TestHooks& h) : s_(s), h_(h) {}
  session::GetOutcome Get() override { return h_.get ? h_.get(s_) : Refused(); }
  session::GetOutcome Search() override { return h_.search ? h_.search(s_) : Refused(); }

 private:
  session::GetOutcome Refused() {
    ui::Beep(s_.tk());
    // Reports a cancelled get, which returns quietly to the MAIN screen. With {false, false} the
    // loop would report that nothing matched and beep a second time.
    return {false, true};
  }
  session::Session& s_;
  TestHooks& h_;
};

class FakeShow final : public session::FileMenuView {
 public:
  FakeShow(session::Session& s, const TestHooks::Action& action) : s_(s), action_(action) {}
  void Show() override { action_(s_); }

 private:
  session::Session& s_;
  // Refers to the member inside TestHooks itself, so that object must stay in place while the
  // screen exists.
  const TestHooks::Action& action_;
};

class FakeHelp final : public session::HelpView {
 public:
  FakeHelp(session::Session& s, const TestHooks::Action& action) : s_(s), action_(action) {}
  void Show(session::HelpCaller) override { action_(s_); }

 private:
  session::Session& s_;
  const TestHooks::Action& action_;
};

bool AnyRecordHook(const TestHooks& h) {
  return h.show_record || h.clear_fields || h.add_blank_record || h.delete_shown_record ||
         h.modify_shown_record || h.step_item || h.start_join || h.cancel_join ||
         h.move_join_highlight || h.follow_join || h.retrace || h.break_join || h.paste_record ||
         h.redate_to_today || h.program_box || h.free_space_report || h.joins_view;
}

}  // namespace

void PlugInFakeScreens(session::Session& s, TestHooks& h) {
  if (AnyRecordHook(h)) s.screens.main = std::make_unique<FakeMain>(s, h);
  if (h.list_screen) s.screens.list = std::make_unique<FakeList>(s, h);
  // One of the two hooks is enough; the other command then beeps and counts as cancelled.
  if (h.get || h.search) s.screens.finder = std::make_unique<FakeFinder>(s, h);
  if (h.file_menu) s.screens.file_menu = std::make_unique<FakeShow>(s, h.file_menu);
  if (h.help) s.screens.help = std::make_unique<FakeHelp>(s, h.help);
}

}  // namespace shelltest
