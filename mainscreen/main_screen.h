// The MAIN screen: the session it shows (the toolkit, DOS machine, settings, open Database,
// ItemList and list modes are the session's, named here for the operations that use them) and
// its own state (the screen fields and the joins panel). The program makes one MainScreen once
// the screens are laid out and plugs it into the session; every record operation of this
// library takes it. Tests make one over a session with a headless device.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/settings.h"
#include "platform/dos/dos.h"
#include "session/item_list.h"
#include "session/record_fields.h"
#include "session/session.h"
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

namespace activity = session::activity;

struct MainScreenState {
  session::RecordFields fields = session::MakeRecordFields(config::DateOrder::UK);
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

class MainScreen final : public session::MainScreenView {
 public:
  // The session's toolkit must exist already.
  explicit MainScreen(session::Session& session_in);

  session::Session& session;
  ui::Toolkit& tk;
  dos::Machine& dos;
  const config::Settings& settings;
  store::Database& db;
  session::ItemList& items;
  session::ListModes& modes;
  MainScreenState screen;

  // session::MainScreenView
  void ShowRecord() override;
  void ClearFields() override;
  session::JoinsView Joins() const override;
  void AddBlankRecord() override;
  void DeleteShownRecord() override;
  void ModifyShownRecord() override;
  void StepItem(bool forward) override;
  void StartJoin() override;
  void CancelJoin() override;
  void MoveJoinHighlight(session::JoinsMove move) override;
  void FollowJoin() override;
  void Retrace() override;
  void BreakJoin() override;
  void PasteRecord() override;
  void RedateToToday() override;
  void ProgramBox(bool run_at_once) override;
  void FreeSpaceReport() override;
  void KeepAskedDate(const std::string& day, const std::string& month,
                     const std::string& year) override;
};

// Whether both halves of the record are marked live ("E").
bool IsLiveRecord(const store::Record& record);
// The slot of the ItemList's current item, or store::kNone when the list is empty.
int16_t CurrentItemSlot(const MainScreen& ctx);
// The ItemList position holding slot (the first one), or 0.
int FindInItemList(const session::ItemList& items, int16_t slot);

}  // namespace mainscreen
