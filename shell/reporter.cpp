/*
 * Answers the services that the lower parts ask of the shell, mostly by passing the call and the
 * session on to the reports, the caption or the hand-off. Only the open-failure question is
 * carried out here, with a dialog of its own. NewSession ties the two objects together: the
 * session is given the reporter, and the reporter refers back to the session.
 */
#include "shell/reporter.h"

#include "session/session.h"
#include "shell/caption.h"
#include "shell/hand_off.h"
#include "shell/reports.h"
#include "shell/terminate.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"

namespace shell {

void ShellReporter::FileError(int operation, dos::Error) {
  ReportFileError(session_, operation);
}

void ShellReporter::Corruption() {
  ReportCorruption(session_);
}

store::OpenFailureAnswer ShellReporter::AskOpenFailure() {
  ui::Toolkit& tk = session_.tk();
  const ui::Box& box = tk.layout.boxes.question;
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kRestore);
  ui::DrawBox(tk, box);
  int y = box.rect.y1 + 12;
  for (std::string_view line : store::kOpenFailureLines) {
    ui::DrawText(tk, box.rect.x1 + 20, y, line, ui::colour::kBlack);
    y += 12;
  }
  // The pointer waits on "Yes", the answer that goes on.
  dialog.Confine({box.rect.x1 + 100, box.rect.y1 + 100});
  ui::Beep(tk);
  switch (dialog.AskYesNoCancel()) {
    case ui::Answer::kYes:
      return store::OpenFailureAnswer::kYes;  // the fallback is tried on the screen as it was
    case ui::Answer::kNo:
      // Cancels the restoring asked for with Under::kRestore; only "Yes" puts back what was under
      // the box.
      dialog.KeepScreen();
      return store::OpenFailureAnswer::kNo;
    case ui::Answer::kCancel:
      break;
  }
  dialog.KeepScreen();
  return store::OpenFailureAnswer::kCancel;
}

void ShellReporter::ClearRecordArea() {
  ui::DrawPanel(session_.tk(), session_.tk().layout.main.record);
}

void ShellReporter::RedrawCaption() {
  DrawCaption(session_);
}

void ShellReporter::RunRecordProgram() {
  // The shell:: is needed: the bare name would find this member instead of the free function.
  shell::RunRecordProgram(session_);
}

void ShellReporter::DosShell() {
  shell::DosShell(session_);
}

void ShellReporter::HandOff(uint8_t kind, std::string_view program, std::string_view parameters) {
  shell::HandOff(session_, kind, program, parameters);
}

std::unique_ptr<session::Session> NewSession(dos::Machine& dos) {
  // The reporter keeps a reference to the session, so the session lives on the heap, where its
  // address stays the same when the pointer is returned.
  auto s = std::make_unique<session::Session>(dos);
  session::InstallShell(*s, std::make_unique<ShellReporter>(*s));
  return s;
}

}  // namespace shell
