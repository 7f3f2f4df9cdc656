// The MAIN screen's commands on the CurrentRecord as a whole: Add, Del, Paste, redate to
// today, and the free-space report after a backup. The command loop owns each command's guards
// (the modes, an empty list, a full file), its status message and its confirmation, before the
// call; a command here beeps only at what the files hold (a deleted record on a stale list).
#pragma once

#include "mainscreen/main_screen.h"

namespace mainscreen {

// Add: a blank record is stored as the new current item (its slot also goes on the retrace
// stack) and shown with "ADDED".
bool AddBlankRecord(MainScreen& ctx);

// Whether there is a record to delete: a current item inside the files.
bool CanDelete(const MainScreen& ctx);
// Deletes the record shown (after the confirmation), removes its slot from the retrace
// stack, shows "Wait........." and then the new current item (an empty panel when none).
bool DeleteShownRecord(MainScreen& ctx);

// Whether there is a record to paste into: a filled PasteBuffer and a current item inside the
// files.
bool CanPaste(const MainScreen& ctx);
// Paste into the record shown (after the confirmation): written with ModifyRecord and shown.
bool PasteRecord(MainScreen& ctx);

// Ctrl-R: the current item read again, today's date put into its date fields and drawn,
// the record rebuilt from the fields and stored.
bool RedateToToday(MainScreen& ctx);

// The report shown once after a backup: the free space of the backup drive (the first
// letter of DefaultBackupPath when it is a letter, else the current drive) in K bytes, in
// a plain box over the record area, until any key or click.
void FreeSpaceReport(MainScreen& ctx);

}  // namespace mainscreen
