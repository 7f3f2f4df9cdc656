// The DOS hand-off: QDMain never runs another program while it is itself in memory. It writes
// the command and everything it needs to come back to where the user was into three files,
// closes the Database and ends with exit code 69; the launcher runs the command and starts
// QDMain again, which takes the state back at start-up.
//
//   TransientFile  <drive>:\QUILLDEX.$$$  DBasName (directory and name), no line end
//   state file     DBasName.TMP           one 2897-byte record (shell/state_file.h)
//   list file      DBasName.THL           one 65,032-byte record, the ItemList block
//
// Both hand-off files are erased as soon as they have been read back. A state file written
// for another Database (the DBasName inside differs from the one being opened, as after the
// files were copied or moved) is not taken back, since it would switch the program to that
// Database: it is erased with nothing taken from it, and so is the list file beside it, whose
// slots belong elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/session.h"
#include "shell/state_file.h"

namespace shell {

// "C:\QUILLDEX.$$$" for drive C.
std::string TransientFileName(char drive);

// The state record as the run stands now (the command part from app.carried).
StateRecord CaptureState(const session::Session& app);
// Takes back everything but the command part and the PasteBuffer-loaded byte (the list file
// decides whether the PasteBuffer is filled).
void RestoreState(session::Session& app, const StateRecord& record);

// The four transfers; each reports its failures (operations 26 to 35) and carries on.
void WriteStateFile(session::Session& app);
void WriteListFile(session::Session& app);
// Start-up, when the state file exists. False when the file belonged to another Database (it
// is then erased unread).
bool ReadStateFile(session::Session& app);
// Start-up, when the three Database files and the list file exist.
void ReadListFile(session::Session& app);

// The way out: command part, state file, list file, CloseDatabase (skipped when the caller
// has closed it already), graphics off, for the DOS shell the line "Type EXIT to return to
// QuillDex .....", then exit code 69 (throws Termination{69}).
[[noreturn]] void HandOff(session::Session& app, uint8_t kind, std::string_view program,
                          std::string_view parameters, bool close_database = true);
[[noreturn]] void DosShell(session::Session& app);

// What a record's Program hands over: upper-cased, cut three characters after its first "."
// (when that "." is not its first character), and only an ".EXE", ".COM" or ".BAT" name
// longer than 4 characters. Kind 3 for ".BAT", else 2.
struct ProgramCommand {
  uint8_t kind = 0;
  std::string program;
};
std::optional<ProgramCommand> RecordProgramCommand(std::string_view program);

// Hands the CurrentRecord's Program over; returns (after a beep) only when it is not a
// runnable name.
void RunRecordProgram(session::Session& app);

}  // namespace shell
