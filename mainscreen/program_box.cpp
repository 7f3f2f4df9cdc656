#include "mainscreen/program_box.h"

#include "config/environment.h"
#include "config/text.h"
#include "mainscreen/record_panel.h"
#include "store/chains.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/text_field.h"

namespace mainscreen {
namespace {

constexpr int kResultX = 379, kResultY = 205;
constexpr int kPointerX = 564, kPointerY = 248;  // on "Accept"
constexpr int kReleasedX = 595, kReleasedY = 415;

// The shell hands the program over (and the program ends); without a shell nothing can run.
void HandOverProgram(MainScreen& ctx) {
  if (ctx.session.shell) {
    ctx.session.shell->RunRecordProgram();
  } else {
    ui::Beep(ctx.tk);
  }
}

std::string Trimmed(std::string_view text) {
  return config::TrimRight(config::TrimLeft(text));
}

class ProgramBoxDialog {
 public:
  ProgramBoxDialog(MainScreen& ctx, int16_t slot)
      : ctx_(ctx),
        tk_(ctx.tk),
        buttons_(ctx.tk.layout.dialogs.program_check),
        program_(ctx.screen.fields.program),
        parameters_(ctx.screen.fields.parameters),
        slot_(slot) {}

  void Run();

 private:
  // The box on the screen, with the pointer kept inside it, until Accept.
  void AnswerUntilAccepted();
  void Draw();
  void RunProgram();
  void Edit();
  void Check();
  void Locate();
  // Writes Program and Parameters into the record as it is in the files.
  bool Store(const std::string& program, const std::string& parameters);
  // Check and Locate: the result cell erased, then the Program without its surrounding
  // blanks; none (after a beep) when it is empty.
  std::optional<std::string> ProgramToTest();
  void ShowResult(bool ok);
  void Underline(int x1, int x2, int y) { ui::DrawLine(tk_, x1, y, x2, y, tk_.colours.UnderLines); }

  MainScreen& ctx_;
  ui::Toolkit& tk_;
  decltype(ui::DialogButtons::program_check)& buttons_;
  ui::TextField& program_;
  ui::TextField& parameters_;
  int16_t slot_;
};

void ProgramBoxDialog::Draw() {
  // Unlike the grey dialog boxes this one is filled with the background colour, so that its
  // two fields, labels and result cell look as they do on the record panel: a drop shadow,
  // the background fill and a black outline, then the buttons of set 3.
  const ui::Box& box = tk_.layout.boxes.program_check;
  ui::DrawShadowedPanel(tk_, ui::Panel{box.rect, false});
  for (ui::Button* b : ui::StandardButtons(tk_.layout, box.button_set)) ui::DrawButton(tk_, *b);
  program_.text = ctx_.db.current.data.program.Get();
  parameters_.text = ctx_.db.current.data.parameters.Get();
  ui::DrawField(tk_, program_);
  Underline(75, 395, 197);
  ui::DrawText(tk_, 75, 205, "Program", tk_.colours.UnderLines);
  ui::DrawField(tk_, parameters_);
  Underline(75, 475, 237);
  ui::DrawText(tk_, 75, 245, "Parameters", tk_.colours.UnderLines);
}

void ProgramBoxDialog::Run() {
  AnswerUntilAccepted();
  session::MarkRecordAreaDrawnOver(ctx_.session, activity::kProgramBox);
  ShowRecord(ctx_);
}

void ProgramBoxDialog::AnswerUntilAccepted() {
  ui::Dialog dialog(tk_, tk_.layout.boxes.program_check.rect, ui::Dialog::Under::kKeep);
  Draw();
  dialog.Confine({kPointerX, kPointerY});
  dialog.ReleaseAt({kReleasedX, kReleasedY});
  ui::FlushInput(tk_);
  ui::Button* const all[] = {&buttons_.run, &buttons_.edit, &buttons_.check, &buttons_.locate,
                             &buttons_.accept};
  for (;;) {
    ui::Button* chosen = dialog.WaitForButton(all, &buttons_.accept);
    if (chosen == nullptr) return;  // the program is asked to end: the box is left
    if (chosen == &buttons_.run) RunProgram();
    if (chosen == &buttons_.edit) Edit();
    if (chosen == &buttons_.check) Check();
    if (chosen == &buttons_.locate) Locate();
    if (chosen == &buttons_.accept) return;
  }
}

void ProgramBoxDialog::RunProgram() {
  HandOverProgram(ctx_);
}

bool ProgramBoxDialog::Store(const std::string& program, const std::string& parameters) {
  store::Record& current = ctx_.db.current;
  if (!store::ReadRecord(ctx_.db, slot_, current)) return false;
  current.data.program.Set(program);
  current.data.parameters.Set(parameters);
  store::ClampTexts(current);
  return store::ModifyRecord(ctx_.db, slot_, ctx_.db.current);
}

void ProgramBoxDialog::Edit() {
  namespace ex = ui::edit_exit;
  const std::string saved_program = program_.text;
  const std::string saved_parameters = parameters_.text;
  ui::TextField* at = &program_;
  tk_.click_column = ui::kNone16;
  while (true) {
    const uint8_t code = ui::EditField(tk_, *at);
    ui::DrawField(tk_, *at);  // clears the cursor left under a field left by a key
    // 240 is F2 or a click outside the record-panel zones; 245..254 a click in one.
    const bool clicked = (code == ex::kDone || (code >= ex::kFirstZone && code < ex::kPrevious)) &&
                         tk_.mouse.press_count > 0;
    bool store = false;
    // A quit request cancels the edit as Esc does.
    if (code == ex::kEsc || ui::QuitRequested(tk_)) {
      program_.text = saved_program;
      parameters_.text = saved_parameters;
      ui::DrawField(tk_, program_);
      ui::DrawField(tk_, parameters_);
      return;
    } else if (clicked) {
      const int x = tk_.mouse.press_x, y = tk_.mouse.press_y;
      if (x >= 491 || (x >= 425 && y <= 195)) {
        store = true;  // the button column, or the run button and above
      } else {
        at = y > program_.y + 13 ? &parameters_ : &program_;
      }
    } else if (code == ex::kDone) {
      store = true;  // F2
    } else if (code == ex::kEnter) {
      if (at == &parameters_) {
        store = true;
      } else {
        at = &parameters_;
      }
    } else if (code == ex::kNext || code == ex::kPrevious) {
      at = at == &program_ ? &parameters_ : &program_;
    }
    if (store) {
      tk_.click_column = ui::kNone16;
      program_.text = config::TrimLeft(program_.text);
      ui::DrawField(tk_, program_);
      Store(program_.text, parameters_.text);
      return;
    }
  }
}

void ProgramBoxDialog::ShowResult(bool ok) {
  if (!ok) ui::Beep(tk_);
  ui::DrawText(tk_, kResultX, kResultY, ok ? "OK" : " X", tk_.colours.TextColor);
}

std::optional<std::string> ProgramBoxDialog::ProgramToTest() {
  ui::EraseCells(tk_, kResultX, kResultY, 2);
  std::string program = Trimmed(program_.text);
  if (program.empty()) {
    ui::Beep(tk_);
    return std::nullopt;
  }
  return program;
}

void ProgramBoxDialog::Check() {
  if (const std::optional<std::string> program = ProgramToTest()) {
    ShowResult(config::FileExists(ctx_.dos, *program));
  }
}

void ProgramBoxDialog::Locate() {
  const std::optional<std::string> program = ProgramToTest();
  if (!program) return;
  const std::optional<std::string> found = LocateProgram(ctx_.dos, *program);
  // A full name longer than the Program's 40 characters could only be stored cut short,
  // naming another file: it counts as not found.
  if (!found || found->size() > store::DataRecord{}.program.kCapacity) {
    ShowResult(false);
    return;
  }
  ShowResult(true);
  program_.text = *found;
  ui::DrawField(tk_, program_);
  Store(program_.text, parameters_.text);
}

}  // namespace

std::optional<std::string> LocateProgram(const dos::Machine& dos, std::string_view program) {
  std::optional<std::string> found;
  if (program.find('.') != std::string_view::npos) {
    found = config::FindOnPath(dos, program);
  } else {
    for (const char* extension : {".COM", ".EXE", ".BAT"}) {
      found = config::FindOnPath(dos, std::string(program) + extension);
      if (found) break;
    }
  }
  // The directory searched and the name as typed, as the search found it: that is what the
  // record stores (names are matched without regard to case when it is opened or run).
  return found;
}

void ProgramBox(MainScreen& ctx, bool run_at_once) {
  // A slot outside the files (a damaged list) has no record to run.
  const int16_t slot = CurrentItemSlot(ctx);
  if (!store::IsStoredSlot(ctx.db, slot)) {
    ui::Beep(ctx.tk);
    return;
  }
  // The CurrentRecord as it is in the files: what runs and what is written back.
  if (!store::ReadRecord(ctx.db, slot, ctx.db.current)) return;
  if (!IsLiveRecord(ctx.db.current)) {  // a deleted record on a stale list
    ui::Beep(ctx.tk);
    return;
  }
  if (run_at_once) {
    HandOverProgram(ctx);
    return;
  }
  ProgramBoxDialog(ctx, slot).Run();
}

}  // namespace mainscreen
