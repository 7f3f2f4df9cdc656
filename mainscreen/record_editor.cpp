#include "mainscreen/record_editor.h"

#include "mainscreen/record_panel.h"
#include "store/chains.h"
#include "ui/buttons.h"

namespace mainscreen {

bool ModifyShownRecord(MainScreen& ctx) {
  // A slot outside the files (a damaged list) has no record to edit.
  const int16_t slot = CurrentItemSlot(ctx);
  if (!store::IsStoredSlot(ctx.db, slot)) {
    ui::Beep(ctx.tk);
    return false;
  }
  if (!ShowRecord(ctx)) return false;
  if (ctx.screen.shown_slot != slot) {  // a deleted record on a stale list
    ui::Beep(ctx.tk);
    return false;
  }
  const store::Record saved = ctx.db.current;
  EraseAddedNote(ctx);

  session::RecordFields& fields = ctx.screen.fields;
  if (session::EditRecord(ctx.tk, fields, ctx.settings.StartEditingAt) ==
      session::EditOutcome::kAbandoned) {
    ctx.db.current = saved;
    session::LoadFields(fields, saved);
    session::DrawChangedFields(ctx.tk, fields);
    return false;
  }
  store::Record& current = ctx.db.current;
  if (session::RebuildRecord(fields, current)) session::DrawChangedFields(ctx.tk, fields);
  store::ClampTexts(current);
  if (!store::ModifyRecord(ctx.db, slot, ctx.db.current)) return false;
  ShowRecord(ctx);
  return true;
}

}  // namespace mainscreen
