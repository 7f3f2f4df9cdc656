/*
 * Runs the Colors panel as a loop: draw everything, wait for one input, apply it, draw again.
 * State holds the selected element, the grid cursor and the focus; moving them changes no colour.
 * Give writes a chosen colour into e.copy and calls ShowLive, so Accept has nothing left to store
 * and simply returns. Cancel puts back the array saved on entry and calls ShowLive once more.
 */
#include "settings_editor/colors_panel.h"

#include "settings_editor/editor_layout.h"
#include "settings_editor/panel_frame.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace qdini {
namespace {

// Each line is drawn in the colour at the same index of the array in DrawPreview, so the two must
// keep the same length and order.
constexpr std::array<std::string_view, 5> kSampleRecords{
    "A dummy record on the List", "Current record is this color",
    "Text & highlighted records are this color", "All other records shown in this color",
    "Also unselected joins & database details"};
constexpr std::array<std::string_view, 9> kParagraph{"A color-changing feature in a system",
                                                     "called QuillDex may seem a bit of a",
                                                     "contradiction in terms but it's not.",
                                                     "Not if you happen to be colorblind!!",
                                                     "APOLOGIES TO BRITISH USERS about the",
                                                     "spelling of \"color\".",
                                                     "Either way, we",
                                                     "have to offend SOMEBODY; and \"color\"",
                                                     "fits better on-screen -- doesn't it?"};

// Element and grid cursor move independently: selecting another element leaves the cursor where it
// was, not on that element's colour.
struct State {
  int element = 0;       // the selected element
  int colour = 0;        // the grid's cursor
  bool on_grid = false;  // where the focus marker is
};

ui::Rect Grown(ui::Rect r, int by) {
  return {static_cast<int16_t>(r.x1 - by), static_cast<int16_t>(r.y1 - by),
          static_cast<int16_t>(r.x2 + by), static_cast<int16_t>(r.y2 + by)};
}

// Paints with the toolkit's colours, not with e.copy, so it shows a change only once ShowLive has
// put it into effect.
void DrawPreview(Editor& e) {
  ui::Toolkit& tk = e.tk;
  const ui::Colours& c = tk.colours;
  ui::DrawPanel(tk, ui::Panel{kPreviewPanel, true});
  const int x = kPreviewPanel.x1 + 12;
  int y = kPreviewPanel.y1 + 8;
  ui::DrawText(tk, x, y + 6, "SAMPLE TEXT & an", c.TextColor);
  const ui::Button inactive = ui::MakeButton(x + 140, y, x + 300, y + 19, "inactive button");
  ui::DrawButton(tk, inactive);
  // An inactive button's label is dimmed (over the light one, beside its shadow).
  ui::DrawText(tk, inactive.x1 + inactive.text_offset + 8, inactive.y1 + 5, inactive.label,
               c.DimmedText);
  y += 28;
  const std::array<uint8_t, 5> colours{c.TextColor, c.MessageColor, c.TextColor, c.DimmedText,
                                       c.DimmedText};
  for (std::size_t i = 0; i < kSampleRecords.size(); ++i) {
    ui::DrawText(tk, x, y + 11 * static_cast<int>(i), kSampleRecords[i], colours[i]);
  }
  ui::DrawLine(tk, x, y + 9, x + 8 * static_cast<int>(kSampleRecords[0].size()), y + 9,
               c.UnderLines);
  y += 11 * static_cast<int>(kSampleRecords.size()) + 8;
  for (std::size_t i = 0; i < kParagraph.size(); ++i) {
    ui::DrawText(tk, x + 120, y + 10 * static_cast<int>(i), kParagraph[i], c.TextColor);
  }
}

void DrawColorsPanel(Editor& e, const State& s, ui::Button& accept, ui::Button& cancel) {
  ui::Toolkit& tk = e.tk;
  ui::PointerHidden hidden(tk);
  DrawPanelFrame(tk, "CLICK ON THE ELEMENT YOU WANT TO CHANGE --- THEN A COLOR");
  for (int i = 0; i < kColourElements; ++i) {
    const ui::Rect row = ElementRow(i);
    ui::DrawText(tk, row.x1 + 4, row.y1 + 4, kElementNames[static_cast<std::size_t>(i)],
                 i == s.element ? tk.colours.MessageColor : tk.colours.TextColor);
    // The swatch shows the value held in e.copy, while the texts around it use the toolkit's
    // colours.
    ui::FillRect(tk, ElementSwatch(i),
                 static_cast<uint8_t>(e.copy.colours[static_cast<std::size_t>(i)]));
    ui::DrawRectangle(tk, Grown(ElementSwatch(i), 1), tk.colours.DarkBorderEdge);
  }
  for (int colour = 0; colour < 16; ++colour) {
    ui::FillRect(tk, ColourCell(colour), static_cast<uint8_t>(colour));
    ui::DrawRectangle(tk, Grown(ColourCell(colour), 1), tk.colours.DarkBorderEdge);
  }
  // The selected element and the grid's cursor; the one with the focus in Titles colour.
  ui::DrawRectangle(tk, Grown(ElementRow(s.element), 1),
                    s.on_grid ? tk.colours.DimmedText : tk.colours.MessageColor);
  // Grown by 3 to stand clear of the edge drawn 1 pixel outside each colour cell.
  ui::DrawRectangle(tk, Grown(ColourCell(s.colour), 3),
                    s.on_grid ? tk.colours.MessageColor : tk.colours.DimmedText);
  DrawPreview(e);
  ui::DrawButton(tk, accept);
  ui::DrawButton(tk, cancel);
}

// Moves the cursor too, since a click can pick a colour away from it. The copy must be written
// before ShowLive, which puts it on screen.
void Give(Editor& e, State& s, int colour) {
  s.colour = colour;
  e.copy.colours[static_cast<std::size_t>(s.element)] = colour;
  ShowLive(e);
}

}  // namespace

void RunColorsPanel(Editor& e) {
  e.restored[static_cast<std::size_t>(Group::kColors)] = false;
  // A copy of the whole array, so Cancel undoes every change made in this visit, not just the last
  // one.
  const std::array<int, kColourElements> opened = e.copy.colours;
  State s;
  // State starts on element 0, so the grid cursor starts on that element's colour.
  s.colour = e.copy.colours[0];
  ui::Button accept = ui::MakeButton(kColorsAccept.x1, kColorsAccept.y1, kColorsAccept.x2,
                                     kColorsAccept.y2, "Accept");
  ui::Button cancel = ui::MakeButton(kColorsCancel.x1, kColorsCancel.y1, kColorsCancel.x2,
                                     kColorsCancel.y2, "Cancel");
  DrawColorsPanel(e, s, accept, cancel);
  for (;;) {
    const Input in = WaitInput(e.tk);
    // Asked to end, the panel keeps its colours as Accept does: the save question decides.
    if (in.quit) return;
    bool cancelled = false;
    if (in.key) {
      if (ui::AnswersTo(accept, in.code)) {
        ui::PressButton(e.tk, accept);
        return;
      }
      if (ui::AnswersTo(cancel, in.code)) {
        ui::PressButton(e.tk, cancel);
        // Sets a flag instead of returning, so that key and click share the restoring code below.
        cancelled = true;
      }
      switch (in.code) {
        case ui::keycode::kTab:
          s.on_grid = !s.on_grid;
          break;
        case ui::keycode::kUp:
          if (s.on_grid) {
            // Adding 12 modulo 16 goes back one row of four without turning negative: 14 goes to
            // 10, and 2 wraps to 14 in the same column.
            s.colour = (s.colour + 12) % 16;
          } else {
            // The element count is added first because % of a negative number would be negative in
            // C++: 0 goes to 8, the last of nine.
            s.element = (s.element + kColourElements - 1) % kColourElements;
          }
          break;
        case ui::keycode::kDown:
          if (s.on_grid) {
            s.colour = (s.colour + 4) % 16;
          } else {
            s.element = (s.element + 1) % kColourElements;
          }
          break;
        case ui::keycode::kLeft:
          // Steps through all 16 colours, not within a row: 4 goes to 3 in the row above, and 0 to
          // 15.
          if (s.on_grid) s.colour = (s.colour + 15) % 16;
          break;
        case ui::keycode::kRight:
          if (s.on_grid) s.colour = (s.colour + 1) % 16;
          break;
        case ui::keycode::kEnter:
          // Does not look at the focus: with the marker in the list, Enter still gives the grid
          // cursor's colour to the selected element.
          Give(e, s, s.colour);
          break;
        default:
          break;
      }
    } else {
      if (ui::ClickButton(e.tk, accept)) return;
      if (ui::ClickButton(e.tk, cancel)) cancelled = true;
      // A click on a row selects it and takes the focus to the list; no colour changes until one
      // is chosen.
      for (int i = 0; i < kColourElements; ++i) {
        if (ui::ClickInside(e.tk.mouse, ElementRow(i))) {
          s.element = i;
          s.on_grid = false;
        }
      }
      for (int colour = 0; colour < 16; ++colour) {
        if (ui::ClickInside(e.tk.mouse, ColourCell(colour))) {
          s.on_grid = true;
          Give(e, s, colour);
        }
      }
    }
    if (cancelled) {
      // Restoring the copy alone would leave the abandoned colours on screen, hence ShowLive
      // before leaving.
      e.copy.colours = opened;
      ShowLive(e);
      return;
    }
    // The whole panel is drawn again after each input that does not end it, because a new colour
    // can affect every part of it.
    DrawColorsPanel(e, s, accept, cancel);
  }
}

}  // namespace qdini
