// The record editor: the twelve fields of the record panel edited in Tab order, the note lines
// wrapping as one text, the date checked on the way, the edit stored with F2 or Enter on the
// last field and abandoned with Esc. The MAIN screen's Mod runs it on the CurrentRecord, the
// LIST screen's paste buffer editor on the buffer.
#pragma once

#include <array>

#include "session/record_fields.h"
#include "ui/toolkit.h"

namespace session {

enum class EditOutcome { kStored, kAbandoned };

// The field behind each record-panel zone (exit codes 245..254).
inline constexpr std::array<int, 10> kZoneFields = {1, 10, 11, 12, 2, 3, 6, 7, 8, 9};

// Edits the fields, starting at start_field (1..12, StartEditingAt), until stored or
// abandoned. Works on the fields alone and draws them as it goes; the caller stores or
// restores the record. Usable for any record-shaped fields (the paste buffer editor too).
// Storing, from whichever field, is refused with a beep while the date names a day its month
// lacks; the editor then goes on in the date.
// A quit request (ui::QuitRequested) ends it stored, as F2 would; when the field being edited
// fails its check, its part of the date (day and month, or the year) is first put back as it
// was when the editor started.
EditOutcome EditRecord(ui::Toolkit& tk, RecordFields& fields, int start_field);

// Whether field n may be left: a day or month number in range (field 3), a valid day and
// month together (field 4), a year up to 32767 (field 5); the others always.
bool FieldCheckPasses(const RecordFields& fields, int number);

}  // namespace session
