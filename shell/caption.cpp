/*
 * Composes the caption and window title as plain strings, which DrawCaption then puts on the
 * screen from the open Database, the clock and the current item. The text builders touch no screen
 * state, so they can be called on their own.
 */
#include "shell/caption.h"

#include "config/clock_text.h"
#include "session/session.h"
#include "shell/terminate.h"
#include "store/database.h"
#include "ui/draw.h"

namespace shell {

std::string CaptionLeftText(std::string_view dbas_name, int live_count) {
  std::string text(dbas_name);
  const std::size_t last = text.rfind('\\');
  if (last == std::string::npos) {
    // Single characters go in as characters (here and below): GCC 12 at -O3 warns falsely
    // (-Wrestrict) on "[" and on "-" + text.
    text.insert(0, 1, '[');
  } else if (last == 2 || last == 0) {  // "C:\NAME" or "\NAME": the name stands in a root
    text.insert(last + 1, " [");
  } else {
    // Here the last backslash gives way to the blank and bracket: "C:\DATA\MYDB" becomes "C:\DATA
    // [MYDB".
    text.replace(last, 1, " [");
  }
  text += '-';
  text += ui::RightAligned(live_count, 5);
  text += ']';
  const std::size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  // A text of 55 characters keeps 52 and gains "..", 54 in all, losing the end of the count and
  // the bracket; one of exactly 54 stays whole.
  if (text.size() > kCaptionLeftMax) text = text.substr(0, kCaptionLeftMax - 2) + "..";
  return text;
}

std::string WindowTitleText(std::string_view dbas_name) {
  std::string text = "QuillDex - ";
  const std::size_t last = dbas_name.rfind('\\');
  if (last == std::string_view::npos) {
    text += '[';
  } else {
    // "C:\NAME" keeps its root's backslash: "C:\ [NAME]".
    text += dbas_name.substr(0, last == 2 || last == 0 ? last + 1 : last);
    text += " [";
  }
  text += dbas_name.substr(last == std::string_view::npos ? 0 : last + 1);
  text += ']';
  return text;
}

std::string CaptionRightText(std::string_view today, std::optional<int> record_number) {
  std::string text = std::string(today) + "/ ";
  if (record_number.has_value()) text += ui::RightAligned(*record_number, 5);
  return text;
}

void DrawCaption(session::Session& app) {
  ui::Toolkit& tk = app.tk();
  ui::PointerHidden hidden(tk);
  tk.device.SetTitle(WindowTitleText(app.db.directory + app.db.name));
  const std::string left =
      CaptionLeftText(app.db.directory + app.db.name, store::LiveCount(app.db));
  std::optional<int> number;
  // Slots count from 0 and the shown number from 1, so slot 0 appears as 1. The sum is an int, so
  // even slot 32767 does not overflow.
  if (const std::optional<int16_t> slot = app.list->CurrentSlot()) number = *slot + 1;
  const std::string right = CaptionRightText(config::TodayText(app.dos, app.settings), number);
  // Clearing the full width first keeps the tail of a longer earlier caption from showing behind a
  // shorter one.
  ui::EraseCells(tk, kCaptionX, kCaptionY, static_cast<int>(kCaptionLeftMax));
  ui::DrawText(tk, kCaptionX, kCaptionY, left, tk.colours.MessageColor);
  ui::EraseCells(tk, kCaptionRightX, kCaptionY, kCaptionRightCells);
  ui::DrawText(tk, kCaptionRightX, kCaptionY, right, tk.colours.MessageColor);
}

}  // namespace shell
