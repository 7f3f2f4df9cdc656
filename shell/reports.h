// The error reports of QDMain. Every failed file operation is reported with its operation
// number (shell/error_table.h); the report either lets the program go on (the files that only
// carry output or saved run state) or ends it through Terminate, leaving the Database open on
// disk so that its "In Use" flag stays set until it is reset.
#pragma once

#include "platform/dos/errors.h"
#include "session/session.h"

namespace shell {

// Shows the report of one failed operation in the error box and waits for a key or a click.
// Returns only for the operations that continue, after raising their failure flags.
void ReportFileError(session::Session& app, int operation);
// A command that DOS could not run: the DOS error and its name, then the program ends.
[[noreturn]] void ReportCommandError(session::Session& app, dos::Error error);
// The Database is damaged: asks until Cancel is chosen, then the program ends.
[[noreturn]] void ReportCorruption(session::Session& app);

}  // namespace shell
