// The record store's failure reports and open-failure question, answered with the screen
// toolkit: file failures and corruption go to the error reports of shell/reports.h.
#pragma once

#include "store/reporting.h"

namespace shell {

struct App;

class ShellReporter final : public store::FailureReporter, public store::OpenFailureDialog {
 public:
  explicit ShellReporter(App& app) : app_(app) {}

  void FileError(int operation, dos::Error error) override;
  void Corruption() override;

  // No and Cancel end the program at once without closing (Terminate); only Yes returns.
  store::OpenFailureAnswer AskOpenFailure() override;
  void ClearRecordArea() override;
  void RedrawCaption() override;

 private:
  App& app_;
};

}  // namespace shell
