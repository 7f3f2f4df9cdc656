// The backup of the closed Database to another directory: compressed through the DOS hand-off
// and the suite's batch file QDZIPBAK.BAT, or as plain copies of its three files made through
// the command interpreter.
//
// The File menu asks for the directory (Session::carried.backup_path, ending in '\'), closes
// the Database, calls Backup and opens the Database again afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/session.h"

namespace shell {

inline constexpr char kBackupBatchFile[] = "QDZIPBAK.BAT";

// "BACKING UP (to C:\BACKUPS)": the path without its final '\' (when longer than 3
// characters), whole with ")" up to 23 characters, else its first 21 and "...".
std::string BackingUpLine(std::string_view backup_path);

// The five command tails the plain copies run, in order.
std::vector<std::string> PlainCopyCommands(const session::Session& app);

// The compressed backup's archive: the backup path, the Database's name and ".ZBK".
std::string ArchiveName(const session::Session& app);

// Whether the archiver can be run (located at start-up and still there).
bool ArchiverAvailable(const session::Session& app);

// Asks its questions and makes the backup. True when plain copies were made (the caller then
// shows the free space report); false when the user stopped it or a copy failed, which has
// been reported. A compressed backup ends the program through the hand-off and never returns.
bool Backup(session::Session& app);

}  // namespace shell
