/*
 * Draws a reduced picture of one of two screens and names its parts. DrawScreenMap fixes the
 * origin from the area's top left corner and hands the Schematic to MainMap or ListMap, which hold
 * their layouts in full-size screen coordinates. Both draw the panel outlines first, then the text
 * inside them, then the callouts, so that dots and leader lines lie on top. Nothing is kept
 * between calls.
 */
#include "output/screen_maps.h"

#include <string_view>
#include <vector>

#include "ui/colours.h"
#include "ui/draw.h"

namespace output {
namespace {

constexpr char kDot = 7;
// A fixed screen column, not an offset from the area: if the area moves, the schematic moves with
// it but the labels stay.
constexpr int kLabelX = 436;  // labels start here, right of the schematic

// The schematic is the screen scaled to a third across and a quarter down, so that it fits
// the text area beside the subject buttons with room for the labels.
struct Schematic {
  int left, top;
  // Integer division drops the remainder, so the screen's far corner (639, 479) lands at left +
  // 213, top + 119.
  int X(int screen_x) const { return left + screen_x / 3; }
  int Y(int screen_y) const { return top + screen_y / 4; }
  ui::Rect Of(int x1, int y1, int x2, int y2) const {
    return {static_cast<int16_t>(X(x1)), static_cast<int16_t>(Y(y1)), static_cast<int16_t>(X(x2)),
            static_cast<int16_t>(Y(y2))};
  }
};

// A label at the right, joined from a dot on the schematic at (x, y).
struct Callout {
  int x, y;  // screen coordinates of what the label names
  std::vector<std::string_view> lines;
};

void Label(ui::Toolkit& tk, const Schematic& map, const Callout& c, int label_y) {
  const int dot_x = map.X(c.x), dot_y = map.Y(c.y);
  // Text is placed by its top left corner, so going back 4 pixels centres the 8-pixel character on
  // the point.
  ui::DrawText(tk, dot_x - 4, dot_y - 4, std::string_view(&kDot, 1), ui::colour::kDarkGray);
  ui::DrawLine(tk, dot_x + 4, dot_y, kLabelX - 4, label_y + 4, ui::colour::kDarkGray);
  int y = label_y;
  for (std::string_view line : c.lines) {
    ui::DrawText(tk, kLabelX, y, line, ui::colour::kDarkGray);
    y += 10;
  }
}

void Panels(ui::Toolkit& tk, const Schematic& map, const std::vector<ui::Rect>& screen_rects) {
  for (const ui::Rect& r : screen_rects) {
    ui::DrawRectangle(tk, map.Of(r.x1, r.y1, r.x2, r.y2), tk.colours.BasicBackGround);
  }
}

void Inside(ui::Toolkit& tk, const Schematic& map, int x, int y,
            std::initializer_list<std::string_view> lines) {
  // Only the starting point is scaled; rows stay 10 drawn pixels apart. From (60, 150) the text
  // starts at left + 20, top + 37, and its second row is at top + 47.
  int row = map.Y(y);
  for (std::string_view line : lines) {
    ui::DrawText(tk, map.X(x), row, line, ui::colour::kDarkGray);
    row += 10;
  }
}

void Callouts(ui::Toolkit& tk, const Schematic& map, const std::vector<Callout>& callouts,
              int first_y, int last_y) {
  const int n = static_cast<int>(callouts.size());
  for (int i = 0; i < n; ++i) {
    // Six callouts over 110 pixels come 22 apart, enough for a label of two lines. A single
    // callout takes first_y, which also avoids dividing by zero.
    const int y = n > 1 ? first_y + (last_y - first_y) * i / (n - 1) : first_y;
    Label(tk, map, callouts[static_cast<size_t>(i)], y);
  }
}

void MainMap(ui::Toolkit& tk, const Schematic& map) {
  Panels(tk, map,
         {{0, 0, 639, 479},
          {20, 20, 275, 50},
          {287, 20, 457, 50},
          {469, 20, 620, 50},
          {20, 70, 620, 290},
          {20, 300, 350, 420},
          {20, 430, 350, 450},
          {360, 300, 620, 450}});
  Inside(tk, map, 60, 150, {"Record panel", "(displays 1)"});
  Inside(tk, map, 40, 330, {"Joins panel", "(limit = 8)"});
  // Labels go down the side in list order, whatever the dots' heights. For the three dots in the
  // top row the rightmost comes first, so their leader lines do not cross.
  Callouts(tk, map,
           {{560, 35, {"Dos/Help buttons"}},
            {380, 35, {"List position/ total"}},
            {150, 35, {"Program title"}},
            {560, 380, {"Main controls"}},
            {300, 440, {"Status messages"}},
            {320, 466, {"File,Size,Date,RecNo"}}},
           map.top, map.top + 110);
}

void ListMap(ui::Toolkit& tk, const Schematic& map) {
  Panels(tk, map,
         {{0, 0, 639, 479},
          {20, 20, 275, 50},
          {287, 20, 457, 50},
          {469, 20, 620, 50},
          {20, 70, 620, 450},
          {480, 95, 608, 403},
          {480, 416, 608, 436},
          {40, 412, 424, 442}});
  // The slider, a double vertical line.
  for (int x : {441, 445}) {
    // Columns 441 and 445 scale to 147 and 148, so the two lines end up side by side.
    ui::DrawLine(tk, map.X(x), map.Y(99), map.X(x), map.Y(402), tk.colours.BasicBackGround);
  }
  Inside(tk, map, 40, 150, {"Listed Items", "(16 per page)"});
  Inside(tk, map, 140, 330, {"\"slider\" bar"});
  Callouts(tk, map,
           {{560, 35, {"Dos/Help buttons"}},
            {380, 35, {"List position/ total"}},
            {150, 35, {"Program title"}},
            {560, 250, {"List controls"}},
            {300, 427, {"Join button/messages", "as required"}},
            {320, 466, {"File,Size,Date,RecNo"}}},
           map.top, map.top + 110);
}

}  // namespace

void DrawScreenMap(ui::Toolkit& tk, session::HelpCaller caller, ui::Rect area) {
  const Schematic map{area.x1 + 4, area.y1 + 2};
  if (caller == session::HelpCaller::kMain) {
    MainMap(tk, map);
  } else {
    ListMap(tk, map);
  }
}

}  // namespace output
