#include "mainscreen/joining.h"

#include <algorithm>

#include "mainscreen/joins_panel.h"
#include "session/joins.h"
#include "store/journal.h"
#include "ui/buttons.h"

namespace mainscreen {
namespace {

using Joins = std::array<int16_t, store::kJoinPlaces>;

// Drops place `drop` (a place index, or -1 for none) and packs the used places to the front.
void DropPlace(Joins& joins, int drop) {
  Joins packed;
  packed.fill(store::kNone);
  std::size_t n = 0;
  for (int i = 0; i < store::kJoinPlaces; ++i) {
    const int16_t slot = joins[static_cast<std::size_t>(i)];
    if (i != drop && slot != store::kNone) packed[n++] = slot;
  }
  joins = packed;
}

int PlaceOf(const Joins& joins, int16_t slot) {
  const auto it = std::find(joins.begin(), joins.end(), slot);
  return it == joins.end() ? -1 : static_cast<int>(it - joins.begin());
}

// The place index of the row-th used place (rows count used places only).
int PlaceOfRow(const Joins& joins, int row) {
  int seen = 0;
  for (int i = 0; i < store::kJoinPlaces; ++i) {
    if (joins[static_cast<std::size_t>(i)] != store::kNone && ++seen == row) return i;
  }
  return -1;
}

bool ReadLiveData(MainScreen& ctx, int16_t slot, store::DataRecord& data) {
  if (!store::IsStoredSlot(ctx.db, slot)) return false;
  return store::ReadDataRecord(ctx.db, slot, data) && data.status == store::kStatusLive;
}

void SetJoinButton(MainScreen& ctx, bool down, bool draw) {
  ui::Button& button = ctx.tk.layout.main.join;
  button.down = down;
  if (draw) ui::DrawButton(ctx.tk, button);
}

}  // namespace

bool StartJoin(MainScreen& ctx) {
  // Only a record shown can be the JoinSource (not a deleted one on a stale list).
  const int16_t slot = ctx.screen.shown_slot;
  if (slot == store::kNone) return false;
  ctx.modes.StartJoin(slot);
  ctx.screen.join_count_at_start = static_cast<int>(
      std::count_if(ctx.db.current.data.joins.begin(), ctx.db.current.data.joins.end(),
                    [](int16_t s) { return s != store::kNone; }));
  SetJoinButton(ctx, true, true);
  return true;
}

void CancelJoin(MainScreen& ctx) {
  ctx.modes.EndJoin();
  SetJoinButton(ctx, false, true);
}

bool CompleteJoin(MainScreen& ctx, int16_t picked) {
  const session::JoinResult result =
      ctx.modes.join_mode ? session::JoinRecords(ctx.db, ctx.modes.join_source, picked)
                          : session::JoinResult::kRefused;
  if (result == session::JoinResult::kRefused) ui::Beep(ctx.tk);
  if (result != session::JoinResult::kJoined) return false;
  ctx.modes.EndJoin();
  SetJoinButton(ctx, false, false);
  return true;
}

bool CanBreak(const MainScreen& ctx) {
  const JoinsState& j = ctx.screen.joins;
  return ctx.screen.shown_slot != store::kNone && j.highlighted >= 1 && j.highlighted <= j.count;
}

bool BreakJoin(MainScreen& ctx) {
  if (!CanBreak(ctx)) {
    ui::Beep(ctx.tk);
    return false;
  }
  JoinsState& j = ctx.screen.joins;
  const int row = j.highlighted;
  const int16_t self = ctx.screen.shown_slot;
  const int16_t other = j.rows[static_cast<std::size_t>(row - 1)].slot;

  // The record as it is in the files, so that nothing else of it is overwritten.
  store::Record& current = ctx.db.current;
  if (!store::ReadRecord(ctx.db, self, current)) return false;
  const int place = PlaceOfRow(current.data.joins, row);
  if (place < 0 || current.data.joins[static_cast<std::size_t>(place)] != other) {
    ui::Beep(ctx.tk);
    return false;
  }
  ctx.db.modified = true;
  {
    const store::AtomicGroup group(ctx.db);  // both sides of the break, or neither
    DropPlace(current.data.joins, place);
    store::ClampTexts(current.data);
    if (!store::WriteDataRecord(ctx.db, self, current.data)) return false;
    // The other side, when it is a live record (a damaged join may name none).
    store::DataRecord other_data;
    if (other != self && ReadLiveData(ctx, other, other_data)) {
      DropPlace(other_data.joins, PlaceOf(other_data.joins, self));
      store::ClampTexts(other_data);
      if (!store::WriteDataRecord(ctx.db, other, other_data)) return false;
    }
  }

  for (int r = row; r < j.count; ++r) {
    j.rows[static_cast<std::size_t>(r - 1)] = j.rows[static_cast<std::size_t>(r)];
  }
  j.rows[static_cast<std::size_t>(j.count - 1)] = {};
  --j.count;
  j.highlighted = j.count == 0 ? kNoRow : std::min(row, j.count);
  RecomputeOrigin(j);
  DrawJoins(ctx);
  return true;
}

}  // namespace mainscreen
