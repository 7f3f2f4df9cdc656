/*
 * Runs two modal boxes that ask for list positions or page numbers and hand back checked values,
 * or nothing. Both follow one path: a Dialog takes the area, the box and its texts are drawn,
 * EditNumber collects raw text, and ParseNumber turns it into a number that is then checked
 * against the caller's limit. Esc and a request to end give an empty result silently, while
 * unusable input beeps first, so the caller sees the same empty result either way.
 */
#include "listscreen/number_dialogs.h"

#include <string>

#include "config/settings.h"
#include "config/text.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/input.h"
#include "ui/text_field.h"

namespace listscreen {
namespace {

constexpr int kNumberWidth = 5;

// A title centred between two rules across the box.
void DrawTitle(ui::Toolkit& tk, const ui::Rect& box, int y, std::string_view title) {
  // Characters are 8 pixels wide: "Select Pages" has 12, so its width is 96 and half the remaining
  // space goes on each side.
  const int width = 8 * static_cast<int>(title.size());
  const int x = (box.x1 + box.x2 - width) / 2;
  const uint8_t colour = tk.colours.BasicBackGround;
  ui::DrawLine(tk, box.x1 + 10, y + 3, x - 6, y + 3, colour);
  ui::DrawLine(tk, x + width + 5, y + 3, box.x2 - 10, y + 3, colour);
  ui::DrawText(tk, x, y, title, colour);
}

ui::TextField NumberField(int x, int y) {
  ui::TextField field;
  field.x = x;
  field.y = y;
  field.max_length = kNumberWidth;
  return field;
}

// Edits until a code that leaves the field: Tab (and Down) stay in it. None after Esc or a
// request to end.
std::optional<std::string> EditNumber(ui::Toolkit& tk, ui::TextField& field) {
  ui::DrawField(tk, field);
  uint8_t code = 0;
  do {
    code = ui::EditField(tk, field);
  } while (code == ui::edit_exit::kNext && !ui::QuitRequested(tk));
  // The quit test is repeated because the loop can also end on kNext when a quit is requested, and
  // that text must not count as an answer.
  if (code == ui::edit_exit::kEsc || ui::QuitRequested(tk)) return std::nullopt;
  return field.text;
}

}  // namespace

std::optional<int> ParseNumber(std::string_view text) {
  const std::optional<int16_t> value =
      config::SettingsNumber(config::TrimRight(config::TrimLeft(text)));
  if (!value) return std::nullopt;
  return *value;
}

std::optional<int> AskGoToItem(ui::Toolkit& tk, int count) {
  const ui::Box& box = tk.layout.boxes.plain[3];
  const ui::Rect r = box.rect;
  ui::Dialog dialog(tk, r, ui::Dialog::Under::kRestore);
  ui::DrawBox(tk, box);
  const uint8_t colour = tk.colours.BasicBackGround;
  DrawTitle(tk, r, r.y1 + 10, "Go..");
  ui::DrawText(tk, r.x1 + 16, r.y1 + 30, "Go to Item", colour);
  ui::DrawText(tk, r.x1 + 16, r.y1 + 50, "Choose from 1-" + std::to_string(count), colour);
  ui::DrawText(tk, r.x1 + 16, r.y1 + 70, "To cancel, hit Esc", colour);
  // "Go to Item" fills columns 0 to 9, so the field starts at column 11, after one blank.
  ui::TextField field = NumberField(r.x1 + 16 + 8 * 11, r.y1 + 30);
  dialog.Confine({field.x, field.y + 5});
  const std::optional<std::string> text = EditNumber(tk, field);
  if (!text) return std::nullopt;
  const std::optional<int> value = ParseNumber(*text);
  if (!value || *value < 1 || *value > count) {
    ui::Beep(tk);
    return std::nullopt;
  }
  return value;
}

std::optional<PageRange> AskSelectPages(ui::Toolkit& tk, int pages) {
  const ui::Box& box = tk.layout.boxes.plain[10];
  const ui::Rect r = box.rect;
  ui::Dialog dialog(tk, r, ui::Dialog::Under::kRestore);
  ui::DrawBox(tk, box);
  const uint8_t colour = tk.colours.BasicBackGround;
  const int x = r.x1 + 24;
  DrawTitle(tk, r, r.y1 + 16, "Select Pages");
  ui::DrawText(tk, x, r.y1 + 56, "Select Page         to", colour);
  ui::DrawText(tk, x, r.y1 + 96, "Range: 1-" + std::to_string(pages), colour);
  ui::DrawText(tk, x, r.y1 + 136, "Esc to cancel", colour);
  // The first field covers columns 12 to 16, short of the "to" at column 20; the second starts at
  // column 23.
  ui::TextField from_field = NumberField(x + 8 * 12, r.y1 + 56);
  ui::TextField to_field = NumberField(x + 8 * 23, r.y1 + 56);
  dialog.Confine({from_field.x, from_field.y + 5});
  const std::optional<std::string> from_text = EditNumber(tk, from_field);
  if (!from_text) return std::nullopt;
  const std::optional<std::string> to_text = EditNumber(tk, to_field);
  if (!to_text) return std::nullopt;
  const std::optional<int> from = ParseNumber(*from_text), to = ParseNumber(*to_text);
  // The chained tests bound both ends: with 4 pages, 3 to 3 passes as a single page, but 2 to 5
  // and 3 to 2 are refused.
  if (!from || !to || *from < 1 || *from > *to || *to > pages) {
    ui::Beep(tk);
    return std::nullopt;
  }
  return PageRange{*from, *to};
}

}  // namespace listscreen
