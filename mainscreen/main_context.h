// What the MAIN screen's record operations work on: references to the program's toolkit,
// DOS machine, settings, open Database, ItemList and list modes, plus the MAIN screen's own
// state (the screen fields, the joins panel, the last-activity marker). The program builds
// one MainContext for the run and passes it to every call; tests build one around a
// headless device and a Database in a temporary drive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "config/settings.h"
#include "mainscreen/record_fields.h"
#include "platform/dos/dos.h"
#include "session/carried_state.h"
#include "session/item_list.h"
#include "store/database.h"
#include "store/values.h"
#include "ui/toolkit.h"

namespace mainscreen {

inline constexpr int kJoinRows = 8;
inline constexpr int kNoRow = store::kNone;  // no highlighted row, no origin row

// The joins panel: one row per used join place of the record shown, in place order.
struct JoinsState {
  int count = 0;             // joins shown, 0..8
  int highlighted = kNoRow;  // 1..count, or kNoRow
  int origin = kNoRow;       // the row pointing back to the record shown before, or kNoRow
  // The record the shown one was reached from by following a join (or retracing), whose
  // row is the origin row; store::kNone when it was reached otherwise.
  int16_t origin_slot = store::kNone;
  struct Row {
    int16_t slot = store::kNone;  // the joined slot
    bool valid = false;           // a live record inside the files (else it cannot be followed)
    std::string text;             // the first 32 characters of its Topic
  };
  std::array<Row, kJoinRows> rows;
};

// What each joins row showed when it was last drawn (redrawn only when this changes).
struct DrawnJoinRow {
  bool valid = false;
  std::string text;
  uint8_t colour = 0;
};

// Last-activity markers. Drawing the record panel in full sets kRecordPanel; any other
// activity that draws over the record area sets its own letter, so that the next ShowRecord
// draws the panel in full again.
namespace activity {
inline constexpr char kRecordPanel = 'E', kListScreen = 'L', kDelete = 'D', kErrorReport = 'X',
                      kBackup = 'B', kProgramBox = 'P', kFreeSpace = 'F', kNone = ' ';
}  // namespace activity

struct MainScreenState {
  char last_activity = activity::kNone;
  RecordFields fields = MakeRecordFields(config::DateOrder::UK);
  JoinsState joins;
  int16_t shown_slot = store::kNone;  // the slot whose record the panel shows
  // Join mode: the number of joins the JoinSource had when Join was pressed.
  int join_count_at_start = 0;
  // What is on the screen, for redrawing only what changed.
  std::array<DrawnJoinRow, kJoinRows> drawn_rows;
  bool joins_panel_valid = false;
  int drawn_item = -1, drawn_count = -1;
  int drawn_program_marker = -1;  // 0 erased, 1 "*"
  bool added_shown = false;       // "ADDED" is on the screen
};

struct MainContext {
  MainContext(ui::Toolkit& tk_in, dos::Machine& dos_in, const config::Settings& settings_in,
              store::Database& db_in, session::ItemList& items_in, session::ListModes& modes_in);

  ui::Toolkit& tk;
  dos::Machine& dos;
  const config::Settings& settings;
  store::Database& db;
  session::ItemList& items;
  session::ListModes& modes;
  MainScreenState screen;

  // RunRecordProgram of the hand-off: checks the CurrentRecord's Program and hands it over
  // (in the program it does not come back); returns, after a beep, only when the Program
  // cannot be run. Unset: run beeps.
  std::function<void()> run_record_program;
  // The paste check flags used by PasteRecord (owned with the PasteBuffer).
  const session::PasteChecks* paste_checks = nullptr;
};

// Whether both halves of the record are marked live ("E").
bool IsLiveRecord(const store::Record& record);
// The slot of the ItemList's current item, or store::kNone when the list is empty.
int16_t CurrentItemSlot(const MainContext& ctx);
// The ItemList position holding slot (the first one), or 0.
int FindInItemList(const session::ItemList& items, int16_t slot);

}  // namespace mainscreen
