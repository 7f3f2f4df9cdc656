#include "listscreen/redate.h"

#include <array>
#include <string>

#include "config/settings.h"
#include "store/chains.h"
#include "store/journal.h"
#include "ui/box_text.h"
#include "ui/buttons.h"
#include "ui/checks.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/text_field.h"

namespace listscreen {

using ui::ClearBoxRows;
using ui::DrawBoxTitle;
using ui::DrawCount;
namespace {

namespace ex = ui::edit_exit;

// The box and its rows: title, "New Date:" with the fields, then two lines that the writing
// replaces by its progress.
constexpr int kLeft = 36;  // the texts' left edge
constexpr int kTitleRow = 150, kDateRow = 163, kHintRow = 175, kProceedRow = 187;
constexpr int kMaskX = kLeft + 10 * 8;  // after "New Date: "
constexpr int kHintX = 318;             // "DD-MM-YYYY" and the count, right of the hint line

enum Part { kFirst = 0, kSecond = 1, kYear = 2 };

struct DateFields {
  bool day_first = true;
  std::array<ui::TextField, 3> f;

  ui::TextField& day() { return f[day_first ? kFirst : kSecond]; }
  ui::TextField& month() { return f[day_first ? kSecond : kFirst]; }
};

// On the mask "   -    -": the first part in cells 0-1, the second in 5-6, the year in
// 9-12; a field's cleared area then never reaches into a dash's ink.
DateFields MakeFields(bool day_first) {
  DateFields d;
  d.day_first = day_first;
  const std::array<int, 3> cells = {0, 5, 9};
  const std::array<int, 3> lengths = {2, 2, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    d.f[i].max_length = lengths[i];
    d.f[i].x = kMaskX + 8 * cells[i];
    d.f[i].y = kDateRow;
  }
  return d;
}

bool PartPasses(DateFields& d, int part) {
  switch (part) {
    case kFirst:
      return ui::CheckNumber(d.f[kFirst].text, d.day_first ? 31 : 12).valid;
    case kSecond:
      return ui::CheckDate(d.month().text, d.day().text);
    default:
      return ui::CheckNumber(d.f[kYear].text, 32767).valid;
  }
}

bool IsZone(uint8_t code) {
  return code >= ex::kFirstZone && code < ex::kFirstZone + ui::kRecordPanelZones.size();
}

void DrawBoxTexts(ui::Toolkit& tk, const ui::Box& box, DateFields& d) {
  ui::DrawBox(tk, box);
  DrawBoxTitle(tk, box.rect, kTitleRow, "Redate");
  const uint8_t text = tk.colours.BasicBackGround;
  ui::DrawText(tk, kLeft, kDateRow, "New Date:", text);
  ui::DrawText(tk, kMaskX, kDateRow, "   -    -", text);
  for (const ui::TextField& field : d.f) ui::DrawField(tk, field);
  ui::DrawText(tk, kLeft, kHintRow, "To cancel, hit Esc", ui::colour::kRed);
  ui::DrawText(tk, kHintX, kHintRow, d.day_first ? "DD-MM-YYYY" : "MM-DD-YYYY", ui::colour::kRed);
  ui::DrawText(tk, kLeft, kProceedRow, "To proceed, hit \x11\xd9 on Year, or click anywhere",
               ui::colour::kRed);
}

// Edits the three parts until the date is accepted (true) or the box is cancelled.
bool AskDate(ui::Toolkit& tk, DateFields& d) {
  int part = kFirst;
  while (true) {
    const uint8_t code = ui::EditField(tk, d.f[static_cast<std::size_t>(part)]);
    // A click ends the edit wherever it lands; the next part starts at its end all the same.
    tk.click_column = ui::kNone16;
    ui::DrawField(tk, d.f[static_cast<std::size_t>(part)]);
    if (code == ex::kEsc || ui::QuitRequested(tk)) return false;
    const bool accepts = code == ex::kDone || IsZone(code) || (code == ex::kEnter && part == kYear);
    if (!accepts && code != ex::kNext && code != ex::kEnter && code != ex::kPrevious) continue;
    if (!PartPasses(d, part)) {
      ui::Beep(tk);
      // The pair is wrong, and the first part is where it is put right.
      if (part == kSecond) part = kFirst;
      continue;
    }
    if (accepts) return true;
    part = code == ex::kPrevious ? (part + 2) % 3 : (part + 1) % 3;
  }
}

struct NewDate {
  uint8_t day = 0, month = 0;
  int16_t year = 0;
};

NewDate DateOf(DateFields& d) {
  const ui::NumberCheck day = ui::CheckNumber(d.day().text, 31);
  const ui::NumberCheck month = ui::CheckNumber(d.month().text, 12);
  const ui::NumberCheck year = ui::CheckNumber(d.f[kYear].text, 32767);
  NewDate date;
  date.day = static_cast<uint8_t>(day.valid ? day.value : 0);
  date.month = static_cast<uint8_t>(month.valid ? month.value : 0);
  date.year = static_cast<int16_t>(year.valid ? year.value : 0);
  if ((date.day == 0) != (date.month == 0)) date.day = date.month = 0;
  return date;
}

bool IsLive(const store::Record& r) {
  return r.index.status == store::kStatusLive && r.data.status == store::kStatusLive;
}

// Writes the date into every marked record until a key or click arrives.
RedateResult WriteDates(session::Session& s, const ui::Box& box, const NewDate& date) {
  ui::Toolkit& tk = s.tk();
  ClearBoxRows(tk, box.rect, kHintRow - 1, kProceedRow + 8);
  ui::DrawText(tk, kLeft, kHintRow, "WAIT: Changing dates...", ui::colour::kRed);
  DrawCount(tk, kHintX, kHintRow, 0, ui::colour::kRed);
  ui::DrawText(tk, kHintX + 5 * 8, kHintRow, " done", ui::colour::kRed);
  ui::DrawText(tk, kLeft, kProceedRow, "To cancel, click or hit any key", ui::colour::kRed);
  ui::FlushInput(tk);

  RedateResult result;
  bool passed_over = false;
  const session::ItemList& list = *s.list;
  const session::SelectionMarks& marks = *s.marks;
  store::Record& record = s.db.current;
  const int last = std::min(marks.last_marked, list.count);
  // Committed in groups: a stop or a crash keeps whole groups of changed dates.
  store::AtomicGroup group(s.db);
  for (int i = 1; i <= last; ++i) {
    if (!marks.Marked(i)) continue;
    if (ui::InputWaiting(tk)) {  // the event stays waiting for the LIST screen
      result.stopped = true;
      break;
    }
    const int slot = list.Entry(i);
    if (!store::IsStoredSlot(s.db, slot)) {
      passed_over = true;
      continue;
    }
    if (!store::ReadRecord(s.db, slot, record)) break;
    // A deleted record on a stale list has no date chain to move on.
    if (!IsLive(record)) {
      passed_over = true;
      continue;
    }
    record.index.day = date.day;
    record.index.month = date.month;
    record.index.year = date.year;
    store::ClampTexts(record);
    if (!store::ModifyRecord(s.db, slot, record)) break;
    group.Step();
    result.written = true;
    if (++result.redated % 100 == 0)
      DrawCount(tk, kHintX, kHintRow, result.redated, ui::colour::kRed);
  }
  if (passed_over) ui::Beep(tk);
  return result;
}

}  // namespace

RedateResult Redate(session::Session& s, int home_item) {
  ui::Toolkit& tk = s.tk();
  const ui::Box& box = tk.layout.boxes.plain[15];  // (24, 145)-(418, 200)
  DateFields d = MakeFields(config::EffectiveDateStyle(s.settings) == config::DateOrder::UK);
  RedateResult result;
  {
    ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kRestore);
    DrawBoxTexts(tk, box, d);
    dialog.Confine({(box.rect.x1 + box.rect.x2) / 2, kProceedRow});
    const ui::Button& redate = tk.layout.list.redate;
    dialog.ReleaseAt({(redate.x1 + redate.x2) / 2, (redate.y1 + redate.y2) / 2});
    if (!AskDate(tk, d)) return result;
    // Each part passed when it was left, but a part can be left and changed again.
    if (!ui::CheckDate(d.month().text, d.day().text) ||
        !ui::CheckNumber(d.f[kYear].text, 32767).valid) {
      ui::Beep(tk);
      return result;
    }
    result = WriteDates(s, box, DateOf(d));
  }
  // The writing went through the CurrentRecord; it holds the item the screen came from again.
  const int slot = s.list->Entry(home_item);
  if (home_item >= 1 && home_item <= s.list->count && store::IsStoredSlot(s.db, slot)) {
    store::ReadRecord(s.db, slot, s.db.current);
  }
  return result;
}

}  // namespace listscreen
