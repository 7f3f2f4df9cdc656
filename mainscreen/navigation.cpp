/*
 * Changes which ItemList entry is current, then has ShowRecord display it. Stepping and following
 * push the slot being left before current moves; Retrace only pops, so repeated calls go further
 * back. FollowJoin and Retrace pass the slot left as `from`, which lets the panel mark the row
 * pointing back.
 */
#include "mainscreen/navigation.h"

#include "mainscreen/record_panel.h"
#include "ui/buttons.h"
#include "ui/status.h"

namespace mainscreen {
namespace {

// Makes slot the current item: its own item when the ItemList holds it, else in place of
// the current entry (appended when the list is empty).
void MakeCurrent(MainScreen& ctx, int16_t slot) {
  session::ItemList& items = ctx.items;
  if (const int position = FindInItemList(items, slot); position > 0) {
    items.current = position;
  } else if (items.count > 0 && items.current >= 1 && items.current <= items.count) {
    // The list keeps its length: with current 3 of 5, entries[2] is overwritten and its former
    // slot leaves that position.
    items.entries[static_cast<std::size_t>(items.current - 1)] = slot;
  } else {
    items.AppendAndMakeCurrent(slot);
  }
}

}  // namespace

void StepItem(MainScreen& ctx, Direction direction) {
  session::ItemList& items = ctx.items;
  items.PushRetrace(CurrentItemSlot(ctx));
  if (direction == Direction::kNext) {
    // At 5 of 5 the next is 1; below, the previous of 1 is 5.
    items.current = items.current >= items.count ? 1 : items.current + 1;
  } else {
    items.current = items.current <= 1 ? items.count : items.current - 1;
  }
  ShowRecord(ctx);
}

void FollowJoin(MainScreen& ctx) {
  const JoinsState& j = ctx.screen.joins;
  if (j.highlighted < 1 || j.highlighted > j.count || ctx.screen.shown_slot == store::kNone) {
    ui::Beep(ctx.tk);
    return;
  }
  const JoinsState::Row& row = j.rows[static_cast<std::size_t>(j.highlighted - 1)];
  if (!row.valid) {
    ui::Beep(ctx.tk);
    return;
  }
  const int16_t from = ctx.screen.shown_slot;
  const int16_t to = row.slot;
  ctx.items.PushRetrace(from);
  MakeCurrent(ctx, to);
  ShowRecord(ctx, Reached::kJoin, from);
}

void Retrace(MainScreen& ctx) {
  const std::optional<int16_t> back = ctx.items.PopRetrace();
  if (!back) return;
  const int16_t from = ctx.screen.shown_slot;
  MakeCurrent(ctx, *back);
  ShowRecord(ctx, Reached::kJoin, from);
}

}  // namespace mainscreen
