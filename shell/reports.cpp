/*
 * Shows the error boxes and decides whether the program goes on afterwards. Each report first
 * checks that the toolkit exists, marks the record area as drawn over, draws its box and waits for
 * the user. Only ReportFileError can return, and only for an operation whose table entry allows
 * it; the other ways out end the program through Terminate or EndProgram.
 */
#include "shell/reports.h"

#include <string>

#include "session/session.h"
#include "shell/error_table.h"
#include "shell/terminate.h"
#include "store/database.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace shell {
namespace {

constexpr int kLineHeight = 12;

void BoxText(ui::Toolkit& tk, int x, int y, std::string_view text) {
  ui::DrawText(tk, x, y, text, ui::colour::kBlack);
}

}  // namespace

// The table entry for the operation decides the outcome. A number that is not in the table counts
// as fatal, with or without a screen.
void ReportFileError(session::Session& app, int operation) {
  if (!app.toolkit) {
    // Nothing can be shown before the screens exist; the operation's rule still holds.
    const std::optional<FileOperation> op = LookUpOperation(operation);
    if (op.has_value() && op->continues) return;
    Terminate(app);
  }
  ui::Toolkit& tk = app.tk();
  app.last_reported_operation = operation;
  MarkRecordAreaDrawnOver(app, 'X');
  ui::HidePointer(tk);
  const ui::Box& box = tk.layout.boxes.plain[0];
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);  // the caller redraws
  ui::DrawBox(tk, box);
  const int x = box.rect.x1 + 20;
  int y = box.rect.y1 + 15;
  ui::DrawText(tk, x, y, "ERROR", ui::colour::kRed);

  const std::optional<FileOperation> op = LookUpOperation(operation);
  if (op.has_value()) {
    std::string text(op->action);
    // An entry with an extension gets the name of the Database file concerned added to its text;
    // the others show the action alone.
    if (!op->extension.empty()) text += store::DatabaseFileName(app.db, op->extension);
    BoxText(tk, x + 63, y, text);
  }
  // From the heading at y1 + 15 this leaves one line blank: the message starts at y1 + 39 and goes
  // on at y1 + 51 and y1 + 63.
  y += 2 * kLineHeight;
  if (op.has_value() && op->continues) {
    BoxText(tk, x, y, "Operation halted but program continues");
    BoxText(tk, x, y + kLineHeight, "(Possibly no file -- or no disk space)");
    BoxText(tk, x, y + 2 * kLineHeight, "Hit any key when ready ...............");
    // These flags are only ever set here, never cleared, so whoever tests them has to reset them
    // before the next attempt.
    if (op->output_failed) app.output_failed = true;
    if (op->pick_list_failed) app.pick_list_failed = true;
    ui::Beep(tk);
    dialog.WaitForAnyInput();
    ui::ShowPointer(tk);
    return;
  }
  // For an unknown operation the box shows just "ERROR", and the program still waits for input
  // before it ends.
  if (op.has_value()) {
    BoxText(tk, x, y, "FATAL, HALTING. Check your parameters.");
    BoxText(tk, x, y + kLineHeight, "Depending on the circumstances you may");
    BoxText(tk, x, y + 2 * kLineHeight, "have to restore from backup (QDRestor)");
    BoxText(tk, x, y + 4 * kLineHeight, "Hit any key when ready ...............");
  }
  dialog.WaitForAnyInput();
  Terminate(app);
}

// Never returns. The check for the toolkit relies on Terminate not coming back, since the next
// line already uses it.
void ReportCommandError(session::Session& app, dos::Error error) {
  if (!app.toolkit) Terminate(app);
  ui::Toolkit& tk = app.tk();
  // The screen comes back as at start-up, and ends the program the same way when it cannot.
  if (!tk.graphics_open && !ui::OpenGraphics(tk)) {
    EndProgram(app, ui::kGraphicsUnavailableExitCode);
  }
  MarkRecordAreaDrawnOver(app, 'X');
  ui::FillRect(tk, ui::kWholeScreen, ui::colour::kBlack);
  const ui::Box& box = tk.layout.boxes.plain[1];
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
  ui::DrawBox(tk, box);
  const int x = box.rect.x1 + 60;
  int y = box.rect.y1 + 20;
  BoxText(tk, x, y, "WARNING --- OPERATION WAS NOT SUCCESSFUL");
  y += 2 * kLineHeight;
  BoxText(tk, x, y, "DOS REPORTS ERROR " + DosErrorText(error));
  y += 2 * kLineHeight;
  // Worked through from y1 + 20: the DOS error stands at y1 + 44, these four lines at y1 + 68 to
  // y1 + 104, and the closing pair at y1 + 128 and y1 + 140.
  for (std::string_view line :
       {"This may be serious, or the cause may be", "relatively simple, eg. Not Enough Memory",
        "(too many resident programs?).  File Not", "Found COULD mean a bad COMSPEC variable."}) {
    BoxText(tk, x, y, line);
    y += kLineHeight;
  }
  y += kLineHeight;
  BoxText(tk, x, y, "Sorry -- Can't cope with this, therefore");
  BoxText(tk, x, y + kLineHeight, "program halting (Hit any key when ready)");
  ui::Beep(tk);
  dialog.WaitForAnyInput();
  Terminate(app);
}

void ReportCorruption(session::Session& app) {
  if (!app.toolkit) Terminate(app);
  ui::Toolkit& tk = app.tk();
  MarkRecordAreaDrawnOver(app, 'X');
  const ui::Box& box = tk.layout.boxes.question;
  {
    // The inner block ends the dialog's life before Terminate is called.
    ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
    ui::DrawBox(tk, box);
    const int x = box.rect.x1 + 20;
    int y = box.rect.y1 + 12;
    for (std::string_view line :
         {"BAD NEWS: YOUR DATA HAS BEEN CORRUPTED!", "(File sizes incorrect, or do not match)",
          "You MUST now recover, from last backup.", "Program halting: Click Cancel, then run",
          "QDRestor."}) {
      BoxText(tk, x, y, line);
      y += kLineHeight;
    }
    // The pointer waits on "Cancel", the only answer that does anything.
    dialog.Confine({box.rect.x1 + 320, box.rect.y1 + 100});
    ui::Beep(tk);
    // "Yes" and "No" simply ask again.
    while (dialog.AskYesNoCancel() != ui::Answer::kCancel) {
    }
  }
  Terminate(app);
}

}  // namespace shell
