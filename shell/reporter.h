// The shell's services to the parts below it, answered with the screen toolkit: the record
// store's file failures and corruption go to the error reports of shell/reports.h, its
// open-failure question to the question box, and the Exec command's program to the hand-off.
#pragma once

#include <memory>

#include "session/session.h"

namespace shell {

class ShellReporter final : public session::ShellServices {
 public:
  explicit ShellReporter(session::Session& s) : session_(s) {}

  void FileError(int operation, dos::Error error) override;
  void Corruption() override;

  // No and Cancel end the program at once without closing (Terminate); only Yes returns.
  store::OpenFailureAnswer AskOpenFailure() override;
  void ClearRecordArea() override;
  void RedrawCaption() override;

  void RunRecordProgram() override;
  [[noreturn]] void DosShell() override;
  [[noreturn]] void HandOff(uint8_t kind, std::string_view program,
                            std::string_view parameters) override;

 private:
  session::Session& session_;
};

// A new session for QDMain on the DOS machine, with the shell's services installed.
std::unique_ptr<session::Session> NewSession(dos::Machine& dos);

}  // namespace shell
