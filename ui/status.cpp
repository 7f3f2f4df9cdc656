/*
 * Draws a numbered message on the screen now shown and remembers the number in tk.status_shown,
 * which keeps the same message from being drawn twice running.
 */
#include "ui/status.h"

#include <array>

#include "ui/draw.h"

namespace ui {
namespace {

// Entry n - 1 belongs to message n, so the order must follow the constants in status.h. A missing
// line would still compile and leave an empty text at the end.
constexpr std::array<std::string_view, status::kCount> kMessages = {
    "Autogetting.........",
    "Ready",
    "FILE FULL -- Delete one and try again",
    "Adding",
    "Getting",
    "Wait.........",
    "No matching entries located",
    "Deleting     (Click again to confirm)",
    "Modifying",
    "Searching",
    "Pasting      (Click again to confirm)",
    "DOS ????     (Click again to confirm)",
    "Breaking     (Click again to confirm)",
    "Helping",
    "Fully retraced",
    "File",
    "Exec",
    "Saving.........",
    "Updating INI file",
    "Replacing",
    "Left claimed by a crash -- taken over",
};

}  // namespace

std::string_view StatusText(int n) {
  if (n < 1 || n > status::kCount) return {};
  return kMessages[static_cast<std::size_t>(n - 1)];
}

void ShowStatus(Toolkit& tk, int n) {
  if (n == tk.status_shown) return;
  PointerHidden hidden(tk);
  if (tk.list_screen_shown) {
    const Panel& panel = tk.layout.list.status;
    DrawPanel(tk, panel);
    DrawShadowText(tk, panel.rect.x1 + 16, panel.rect.y1 + 10, StatusText(n));
  } else {
    const Rect& area = tk.layout.main.status_message;
    // No panel is redrawn here, so the old text has to be wiped first.
    FillRect(tk, area, tk.colours.BasicBackGround);
    DrawShadowText(tk, area.x1 + 15, area.y1 + 5, StatusText(n));
  }
  tk.status_shown = static_cast<int16_t>(n);
}

}  // namespace ui
