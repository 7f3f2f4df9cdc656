#include "mainscreen/record_panel.h"

#include <string>
#include <string_view>

#include "mainscreen/joins_panel.h"
#include "ui/draw.h"

namespace mainscreen {
namespace {

constexpr int kAddedX = 263, kAddedY = 95;
constexpr int kAddedEraseX = 255, kAddedEraseCells = 7;
constexpr int kProgramMarkerX = 445, kProgramMarkerY = 164;

void DrawItemCounterIfChanged(MainScreen& ctx) {
  MainScreenState& s = ctx.screen;
  const int item = ctx.items.count > 0 ? ctx.items.current : 0;
  const int count = ctx.items.count;
  if (item == s.drawn_item && count == s.drawn_count) return;
  ui::DrawItemCounter(ctx.tk, item, count);
  s.drawn_item = item;
  s.drawn_count = count;
}

}  // namespace

bool IsLiveRecord(const store::Record& record) {
  return record.index.status == store::kStatusLive && record.data.status == store::kStatusLive;
}

int16_t CurrentItemSlot(const MainScreen& ctx) {
  const std::optional<int16_t> slot = ctx.items.CurrentSlot();
  return slot.value_or(store::kNone);
}

int FindInItemList(const session::ItemList& items, int16_t slot) {
  for (int k = 1; k <= items.count; ++k) {
    if (items.Entry(k) == slot) return k;
  }
  return 0;
}

void DrawRecordPanel(MainScreen& ctx) {
  ui::Toolkit& tk = ctx.tk;
  ui::PointerHidden hidden(tk);
  // The strips right of and below the panel where a closed box left its drop shadow.
  ui::FillRect(tk, tk.layout.main.record_shadow_right, tk.colours.BasicBackGround);
  ui::FillRect(tk, tk.layout.main.record_shadow_below, tk.colours.BasicBackGround);
  session::DrawRecordPanelFrame(tk, ctx.settings);
  // The fields, the marker and "ADDED" are gone: the next ShowRecord draws them again.
  ctx.screen.fields.Invalidate();
  ctx.screen.drawn_program_marker = -1;
  ctx.screen.added_shown = false;
}

void DrawProgramMarker(MainScreen& ctx, bool force) {
  MainScreenState& s = ctx.screen;
  const bool has_program = s.shown_slot != store::kNone && ctx.db.current.data.program.size() > 0;
  if (!force && s.drawn_program_marker == (has_program ? 1 : 0)) return;
  ui::EraseCells(ctx.tk, kProgramMarkerX, kProgramMarkerY, 1);
  if (has_program)
    ui::DrawText(ctx.tk, kProgramMarkerX, kProgramMarkerY, "*", ctx.tk.colours.UnderLines);
  s.drawn_program_marker = has_program ? 1 : 0;
}

void ShowAddedNote(MainScreen& ctx) {
  ui::DrawText(ctx.tk, kAddedX, kAddedY, "ADDED", ctx.tk.colours.MessageColor);
  ctx.screen.added_shown = true;
}

void EraseAddedNote(MainScreen& ctx) {
  ui::EraseCells(ctx.tk, kAddedEraseX, kAddedY, kAddedEraseCells);
  ctx.screen.added_shown = false;
}

bool ShowRecord(MainScreen& ctx, Reached how, int16_t from) {
  MainScreenState& s = ctx.screen;
  if (ctx.session.last_activity != activity::kRecordPanel) {
    DrawRecordPanel(ctx);
    s.joins_panel_valid = false;
    s.drawn_item = s.drawn_count = -1;
    ctx.session.last_activity = activity::kRecordPanel;
  }

  const int16_t slot = CurrentItemSlot(ctx);
  // A slot outside the files (a damaged list file) is shown as an empty panel rather than
  // read: reading it would stop the program as a damaged Database. So is a deleted record
  // left on a stale list: changing it would put a free slot back on a date chain.
  const bool stored = slot != store::kNone && store::IsStoredSlot(ctx.db, slot);
  if (stored && !store::ReadRecord(ctx.db, slot, ctx.db.current)) return false;
  const bool have = stored && IsLiveRecord(ctx.db.current);

  const bool same_record = have && slot == s.shown_slot;
  // "ADDED" belongs to the record just added; it goes when another record is shown.
  if (!same_record && s.added_shown) EraseAddedNote(ctx);
  s.shown_slot = have ? slot : store::kNone;

  session::LoadFields(s.fields, have ? ctx.db.current : store::BlankRecord());
  session::DrawChangedFields(ctx.tk, s.fields);
  DrawProgramMarker(ctx);
  DrawItemCounterIfChanged(ctx);
  FillJoins(ctx, how == Reached::kJoin, from, same_record && how == Reached::kItem);
  DrawJoins(ctx);
  return true;
}

}  // namespace mainscreen
