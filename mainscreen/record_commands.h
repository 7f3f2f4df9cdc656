// The MAIN screen's commands on the CurrentRecord as a whole: Add, Del, Paste, redate to
// today, and the free-space report after a backup. Each refuses with a beep what it may not
// do; the two-step confirmations of Del and Paste are the command loop's, before the call.
#pragma once

#include "mainscreen/main_screen.h"

namespace mainscreen {

// Add: refused in join or select mode; with the Database full, "FILE FULL -- Delete one and
// try again" and a beep. Otherwise "Adding", a blank record is stored as the new current
// item (its slot also goes on the retrace stack) and shown with "ADDED".
bool AddBlankRecord(MainScreen& ctx);

// Whether Del may be asked for: not in a mode and a current item.
bool CanDelete(const MainScreen& ctx);
// Deletes the record shown (after the confirmation), removes its slot from the retrace
// stack, shows "Wait........." and then the new current item (an empty panel when none).
bool DeleteShownRecord(MainScreen& ctx);

// Whether Paste may be asked for: not in a mode, a current item and a filled PasteBuffer.
bool CanPaste(const MainScreen& ctx);
// Paste into the record shown (after the confirmation): written with ModifyRecord and shown.
bool PasteRecord(MainScreen& ctx);

// Ctrl-R: the current item read again, today's date put into its date fields and drawn,
// the record rebuilt from the fields and stored. With an empty ItemList there is nothing to
// redate: it beeps, as Mod and Exec do.
bool RedateToToday(MainScreen& ctx);

// The report shown once after a backup: the free space of the backup drive (the first
// letter of DefaultBackupPath when it is a letter, else the current drive) in K bytes, in
// a plain box over the record area, until any key or click.
void FreeSpaceReport(MainScreen& ctx);

}  // namespace mainscreen
