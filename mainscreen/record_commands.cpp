/*
 * Adds, deletes, pastes into and redates the current record, changing the files through the store
 * and keeping the screen in step. The commands share ctx.db.current and the screen fields, both of
 * which ShowRecord fills again from the files. A false return covers a refused command, which has
 * beeped, as well as a failed store or read call, so callers cannot tell the two apart by it.
 */
#include "mainscreen/record_commands.h"

#include <string>

#include "config/text.h"
#include "mainscreen/record_panel.h"
#include "session/paste.h"
#include "store/chains.h"
#include "store/day_of_year.h"
#include "ui/buttons.h"
#include "ui/status.h"

namespace mainscreen {
namespace {

// The current item's slot when it names a record inside the files, else store::kNone.
int16_t StoredCurrentSlot(const MainScreen& ctx) {
  const int16_t slot = CurrentItemSlot(ctx);
  return slot != store::kNone && store::IsStoredSlot(ctx.db, slot) ? slot : store::kNone;
}

}  // namespace

bool AddBlankRecord(MainScreen& ctx) {
  session::RecordFields& fields = ctx.screen.fields;
  session::LoadFields(fields, store::BlankRecord());
  store::Record& record = ctx.db.current;
  record = store::BlankRecord();
  record.index.status = store::kStatusLive;
  record.data.status = store::kStatusLive;
  session::RebuildRecord(fields, record);
  const std::optional<int> slot = store::AddRecord(ctx.db, ctx.db.current, ctx.items);
  if (!slot) return false;
  // Without a slot nothing has been pushed on the retrace stack, so a failed add leaves no entry
  // there.
  const int16_t added = static_cast<int16_t>(*slot);
  ctx.items.PushRetrace(added);
  if (!ShowRecord(ctx)) return false;
  // The note has to follow ShowRecord, which erases "ADDED" whenever the slot shown changes.
  if (ctx.screen.shown_slot == added) ShowAddedNote(ctx);
  return true;
}

bool CanDelete(const MainScreen& ctx) {
  return StoredCurrentSlot(ctx) != store::kNone;
}

bool DeleteShownRecord(MainScreen& ctx) {
  if (!CanDelete(ctx)) {
    ui::Beep(ctx.tk);
    return false;
  }
  // Taken before the delete, since afterwards the list's current item is another one and the
  // retrace stack would lose the wrong slot.
  const int16_t slot = StoredCurrentSlot(ctx);
  if (!store::DeleteRecord(ctx.db, ctx.items)) return false;
  ctx.items.RemoveFromRetrace(slot);
  ui::ShowStatus(ctx.tk, ui::status::kWait);
  session::MarkRecordAreaDrawnOver(ctx.session, activity::kDelete);
  return ShowRecord(ctx);
}

bool CanPaste(const MainScreen& ctx) {
  return ctx.items.paste_filled() && StoredCurrentSlot(ctx) != store::kNone;
}

bool PasteRecord(MainScreen& ctx) {
  if (!CanPaste(ctx)) {
    ui::Beep(ctx.tk);
    return false;
  }
  const int16_t slot = StoredCurrentSlot(ctx);
  store::Record& current = ctx.db.current;
  if (!store::ReadRecord(ctx.db, slot, current)) return false;
  // Writing to a deleted record would put its free slot back on a date chain.
  if (!IsLiveRecord(current)) {
    ui::Beep(ctx.tk);
    return false;
  }
  session::LoadFields(ctx.screen.fields, current);
  // The paste is applied to the record just read, and the fields still hold the text from before
  // it; the closing ShowRecord brings them up to date.
  current = session::ApplyPaste(current, ctx.items.paste_index, ctx.items.paste_data,
                                ctx.session.carried.paste_marks);
  store::ClampTexts(current);
  if (!store::ModifyRecord(ctx.db, slot, ctx.db.current)) return false;
  return ShowRecord(ctx);
}

bool RedateToToday(MainScreen& ctx) {
  const int16_t slot = StoredCurrentSlot(ctx);
  if (slot == store::kNone) {
    ui::Beep(ctx.tk);
    return false;
  }
  // Read again and shown: the fields hold the record as it is in the files.
  if (!ShowRecord(ctx)) return false;
  // ShowRecord sets shown_slot to kNone for a deleted record, so the comparison catches it before
  // anything is written.
  if (ctx.screen.shown_slot != slot) {  // a deleted record on a stale list
    ui::Beep(ctx.tk);
    return false;
  }
  const dos::DateTime today = ctx.dos.Now();
  session::RecordFields& fields = ctx.screen.fields;
  fields.Day().text = session::DayOrMonthText(today.day);
  fields.Month().text = session::DayOrMonthText(today.month);
  fields[session::field::kYear].text = session::YearText(today.year);
  session::DrawChangedFields(ctx.tk, fields);
  // The new date reaches the record only through the field texts, so they must be set before this
  // call.
  session::RebuildRecord(fields, ctx.db.current);
  store::ClampTexts(ctx.db.current);
  return store::ModifyRecord(ctx.db, slot, ctx.db.current);
}

}  // namespace mainscreen
