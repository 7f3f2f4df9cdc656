/*
 * Gives the record hooks just enough behaviour to work on a real store and ItemList. Add, delete
 * and step change the list first and then redraw through ShowRecordStandIn, which reads the
 * current item into app.db.current.
 */
#include "tests/shell/record_panel_stand_in.h"

#include "session/session.h"
#include "store/chains.h"
#include "ui/draw.h"

namespace shelltest {
namespace {

void ShowRecordStandIn(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  session::ItemList& list = *app.list;
  ui::DrawPanel(tk, tk.layout.main.record);
  ui::DrawText(tk, 55, 115, "Topic", tk.colours.UnderLines);
  ui::DrawText(tk, 55, 165, "Key", tk.colours.UnderLines);
  app.last_activity = 'E';
  const std::optional<int16_t> slot = list.CurrentSlot();
  // Drawn before the read, so the position shows even if the read fails; an empty list shows item
  // 0.
  ui::DrawItemCounter(tk, slot ? list.current : 0, list.count);
  if (!slot || !store::ReadRecord(app.db, *slot, app.db.current)) return;
  ui::DrawText(tk, 55, 95, app.db.current.data.topic.Get(), tk.colours.TextColor);
  ui::DrawText(tk, 55, 145, app.db.current.index.key.Get(), tk.colours.TextColor);
}

void AddBlankRecordStandIn(session::Session& app) {
  app.db.current = store::BlankRecord();
  const std::optional<int> slot = store::AddRecord(app.db, app.db.current, *app.list);
  if (!slot) return;
  app.list->PushRetrace(static_cast<int16_t>(*slot));
  ShowRecordStandIn(app);
  // Must follow the redraw, whose panel would paint over it.
  ui::DrawText(app.tk(), 263, 95, "ADDED", app.tk().colours.MessageColor);
}

void DeleteShownRecordStandIn(session::Session& app) {
  // Taken before the deletion, which changes the list and with it the current slot.
  const std::optional<int16_t> slot = app.list->CurrentSlot();
  if (!slot) return;
  if (store::DeleteRecord(app.db, *app.list)) app.list->RemoveFromRetrace(*slot);
  ShowRecordStandIn(app);
}

void StepItemStandIn(session::Session& app, bool forward) {
  session::ItemList& list = *app.list;
  if (list.count < 2) return;
  // Remembers the slot being left, so it must come before the move.
  if (const std::optional<int16_t> slot = list.CurrentSlot()) list.PushRetrace(*slot);
  if (forward) {
    // Wraps at both ends: with three items, forward from 3 gives 1 and back from 1 gives 3.
    list.current = list.current >= list.count ? 1 : list.current + 1;
  } else {
    list.current = list.current <= 1 ? list.count : list.current - 1;
  }
  ShowRecordStandIn(app);
}

}  // namespace

void InstallStandInHooks(TestHooks& h) {
  h.show_record = ShowRecordStandIn;
  h.clear_fields = [](session::Session& a) { ui::DrawPanel(a.tk(), a.tk().layout.main.record); };
  h.add_blank_record = AddBlankRecordStandIn;
  h.delete_shown_record = DeleteShownRecordStandIn;
  h.step_item = StepItemStandIn;
}

}  // namespace shelltest
