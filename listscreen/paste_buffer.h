// The LIST screen's two commands on the PasteBuffer: "Buffer", the editor of its contents and
// of the 13 check marks that say which fields are pasted, and "Paste", which writes the ticked
// fields over every marked item. The LIST screen's command table has refused both in JoinMode
// and with an empty PasteBuffer, and Paste also without a marked item; each takes the session
// and the LIST screen's HomeItem and says whether the LIST screen must be redrawn.
#pragma once

#include "config/settings.h"
#include "session/session.h"
#include "ui/geometry.h"

namespace listscreen {

// "Buffer": the record panel and a command panel drawn over the LIST screen with the
// PasteBuffer's contents and a check box beside each field. Tab/Down and Shift-Tab/Up move
// the highlight over the boxes, Enter or a click on a box ticks or unticks it; "Select all",
// "Unslct all"; edit Rec runs the record editor on the buffer, edit Cmd edits Program and
// Parameters; "Accept" keeps the marks, Esc puts back the marks the editor started with
// (text edits already accepted stay). The pointer is left on the "Buffer" button. True: the
// editor has drawn over the list (false only for an empty PasteBuffer, refused with a beep).
bool EditPasteBuffer(session::Session& s, int home_item);

// "Paste": after "ARE YOU SURE?" with the number of marked items, the ticked fields go over
// each marked item's record in list order, each written with ModifyRecord, until done or until
// a key or click is waiting (it is left for the LIST screen; what was pasted stays pasted).
// Items that name no live record (a deleted record, a slot outside the files) are passed over
// and answered with one beep. Afterwards the CurrentRecord is HomeItem's record again and the
// pointer is on the "Paste" button. True when the paste ran (the page must be redrawn); false
// when it was cancelled (the screen under the box is put back) or the PasteBuffer is empty
// (a beep).
bool PasteOverMarked(session::Session& s, int home_item);

// The check box of mark m (0..12, session::paste::k...) in the editor, for the date order.
ui::Rect PasteCheckBox(int mark, config::DateOrder order);

}  // namespace listscreen
