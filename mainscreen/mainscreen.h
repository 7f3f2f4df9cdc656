// The MAIN screen's record panel, joins, record editor and program box (library
// `mainscreen`). Everything works on one MainScreen (main_screen.h) that the program
// builds for the run.
//
//   main_screen.h      MainScreen (the screen plugged into the session)
//   record_panel.h     ShowRecord, DrawRecordPanel, DrawProgramMarker, "ADDED"
//   joins_panel.h      FillJoins, DrawJoinsPanel, DrawJoinRow, MoveJoinHighlight, ClickJoinsPanel
//   navigation.h       StepItem, FollowJoin, Retrace
//   joining.h          StartJoin, CancelJoin, CompleteJoin, CanBreak, BreakJoin
//   record_commands.h  AddBlankRecord, CanDelete, DeleteShownRecord, CanPaste, ApplyPaste,
//                      PasteRecord, RedateToToday, FreeSpaceReport
//   record_editor.h    ModifyShownRecord (the record editor and the record fields it works on
//                      are the session's: session/record_editor.h, session/record_fields.h)
//   program_box.h      ProgramBox, LocateProgram
#pragma once

#include "mainscreen/joining.h"
#include "mainscreen/joins_panel.h"
#include "mainscreen/main_screen.h"
#include "mainscreen/navigation.h"
#include "mainscreen/program_box.h"
#include "mainscreen/record_commands.h"
#include "mainscreen/record_editor.h"
#include "mainscreen/record_panel.h"
