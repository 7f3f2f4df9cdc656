// What the record store needs from the program around it: somewhere to report failures
// and the open-failure question. The store draws nothing itself; the shell implements these
// with the screen toolkit, tests with recorders.
#pragma once

#include <array>
#include <string_view>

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

// The lines of the open-failure question, exactly as the question box shows them ("DBasName"
// stands in the text as it is; the second line ends in a blank).
inline constexpr std::array<std::string_view, 5> kOpenFailureLines = {
    "Database already in use, or a component", "(file DBasName.QDL/.QDI/.QDD) missing. ",
    "Cannot open --- Attempting to revert to", "previous database (or default QUILLDEX)",
    "Click Yes to continue / Cancel to halt.",
};

// The screen side of OpenDatabase.
class OpenFailureDialog {
 public:
  virtual ~OpenFailureDialog() = default;
  // kOpenFailureLines in the question box, a beep, then Yes, No or Cancel ("Y", "N", "C",
  // Esc). On Yes the screen under the box is restored and OpenDatabase tries the fallback.
  // OpenDatabase returns false on No and Cancel: the caller ends the program at once, without
  // closing.
  virtual OpenFailureAnswer AskOpenFailure() = 0;
  // Called once the Database is chosen, before its files are opened.
  virtual void ClearRecordArea() {}
  // Called when the Database is open and claimed.
  virtual void RedrawCaption() {}
};

}  // namespace store
