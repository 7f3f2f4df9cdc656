// What the record store needs from the program around it: somewhere to report failures
// and the open-failure question. The store draws nothing itself; the shell implements these
// with the screen toolkit, tests with recorders.
#pragma once

#include "platform/dos/errors.h"

namespace store {

class FailureReporter {
 public:
  virtual ~FailureReporter() = default;
  // A file operation failed. Returns only for operations that continue (store::op::Continues);
  // for the others the program ends without closing the Database. Should an implementation
  // return anyway (a test), the store stops what it was doing and does nothing more with the
  // Database: every later store call fails at once.
  virtual void FileError(int operation, dos::Error error) = 0;
  // The Database is damaged ("BAD NEWS: YOUR DATA HAS BEEN CORRUPTED!"). Never returns in the
  // program; if it returns, the store treats the Database as above.
  virtual void Corruption() = 0;
};

enum class OpenFailureAnswer { kYes, kNo, kCancel };

// The screen side of OpenDatabase.
class OpenFailureDialog {
 public:
  virtual ~OpenFailureDialog() = default;
  // "Database already in use, or a component" ... "Click Yes to continue / Cancel to halt."
  // in the question box, a beep, then Yes, No or Cancel ("Y", "N", "C", Esc). On Yes the screen
  // under the box is restored. OpenDatabase returns false on No and Cancel: the caller ends
  // the program at once, without closing.
  virtual OpenFailureAnswer AskOpenFailure() = 0;
  // Called once the Database is chosen, before its files are opened.
  virtual void ClearRecordArea() {}
  // Called when the Database is open and claimed.
  virtual void RedrawCaption() {}
};

}  // namespace store
