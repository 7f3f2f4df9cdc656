/*
 * Paints the screens in layers on the device's framebuffer, where later drawing covers earlier.
 * Small primitives (fill, text, line, outline) are combined into panels and boxes, and those into
 * the MAIN and LIST screens, whose positions come from tk.layout. Colours are looked up in
 * tk.colours at each call, so a changed role shows at the next redraw. Functions that paint in
 * several steps hold their own PointerHidden across all of them.
 */
#include "ui/draw.h"

#include <string>

#include "ui/buttons.h"
#include "ui/status.h"

namespace ui {
namespace {

video::Framebuffer& Screen(Toolkit& tk) {
  return tk.device.screen();
}

// The black drop shadow 6 pixels right of and below a rectangle.
void DropShadow(Toolkit& tk, Rect r) {
  video::Framebuffer& fb = Screen(tk);
  // The strips start 6 pixels down and 6 pixels in, which makes the shadow look offset. For a
  // rectangle from (100, 50) to (200, 80) they cover x 201..206, y 56..86 and x 106..206, y
  // 81..86, overlapping in the corner.
  fb.Bar(r.x2 + 1, r.y1 + 6, r.x2 + 6, r.y2 + 6, colour::kBlack);
  fb.Bar(r.x1 + 6, r.y2 + 1, r.x2 + 6, r.y2 + 6, colour::kBlack);
}

// Clears a rectangle together with the drop-shadow strips right of and below it.
void ClearWithShadowStrips(Toolkit& tk, Rect r) {
  video::Framebuffer& fb = Screen(tk);
  const uint8_t bg = tk.colours.BasicBackGround;
  fb.Bar(r.x1, r.y1, r.x2, r.y2, bg);
  // Unlike the shadow itself, these strips start level with the rectangle's top and left edges, so
  // the whole margin is cleared.
  fb.Bar(r.x2 + 1, r.y1, r.x2 + 6, r.y2 + 6, bg);
  fb.Bar(r.x1, r.y2 + 1, r.x2 + 6, r.y2 + 6, bg);
}

void DrawLowerMainPanels(Toolkit& tk) {
  MainScreenLayout& m = tk.layout.main;
  DrawPanel(tk, m.record);
  DrawPanel(tk, m.joins);
  DrawPanel(tk, m.status);
  DrawPanel(tk, m.commands);
  PointerHidden hidden(tk);
  // The fill has to come before the buttons, which are drawn on top of it.
  FillRect(tk, m.button_area, tk.colours.ButtonColor);
  Screen(tk).Line(489, 305, 490, 444, colour::kBlack);
  for (Button* b : MainCommandButtons(tk.layout)) DrawButton(tk, *b);
}

}  // namespace

std::string RightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  // Only pads, never cuts: 42 in width 5 gets three blanks, while 123456 comes back whole and
  // takes six cells.
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

void FillRect(Toolkit& tk, Rect r, uint8_t colour) {
  PointerHidden hidden(tk);
  Screen(tk).Bar(r.x1, r.y1, r.x2, r.y2, colour);
}

void DrawText(Toolkit& tk, int x, int y, std::string_view text, uint8_t colour) {
  PointerHidden hidden(tk);
  Screen(tk).Text(x, y, text, colour);
}

void DrawShadowText(Toolkit& tk, int x, int y, std::string_view text) {
  PointerHidden hidden(tk);
  // The black copy goes first so that the coloured one lies over it where they overlap.
  Screen(tk).Text(x + 1, y + 1, text, colour::kBlack);
  Screen(tk).Text(x, y, text, tk.colours.MessageColor);
}

void DrawLine(Toolkit& tk, int x1, int y1, int x2, int y2, uint8_t colour) {
  PointerHidden hidden(tk);
  Screen(tk).Line(x1, y1, x2, y2, colour);
}

void DrawRectangle(Toolkit& tk, Rect r, uint8_t colour) {
  PointerHidden hidden(tk);
  Screen(tk).Rectangle(r.x1, r.y1, r.x2, r.y2, colour);
}

void EraseCells(Toolkit& tk, int x, int y, int n) {
  // A negative n cast to size_t would ask for a string of enormous length.
  if (n <= 0) return;
  DrawText(tk, x, y, std::string(static_cast<std::size_t>(n), '\xdb'), tk.colours.BasicBackGround);
}

void DrawPanel(Toolkit& tk, const Panel& panel) {
  PointerHidden hidden(tk);
  video::Framebuffer& fb = Screen(tk);
  const Rect r = panel.rect;
  // A sunken panel is a raised one with its two edge colours exchanged.
  const uint8_t dark = panel.sunken ? tk.colours.BrightBorderEdge : tk.colours.DarkBorderEdge;
  const uint8_t bright = panel.sunken ? tk.colours.DarkBorderEdge : tk.colours.BrightBorderEdge;
  fb.Bar(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, tk.colours.BasicBackGround);
  fb.Line(r.x2, r.y1, r.x2, r.y2, dark);
  fb.Line(r.x1, r.y2, r.x2, r.y2, dark);
  // Drawn after the dark edges, so the top right and bottom left corner pixels take the bright
  // colour.
  fb.Line(r.x1, r.y1, r.x2, r.y1, bright);
  fb.Line(r.x1, r.y1, r.x1, r.y2, bright);
}

void DrawShadowedPanel(Toolkit& tk, const Panel& panel) {
  PointerHidden hidden(tk);
  DrawPanel(tk, panel);
  DropShadow(tk, panel.rect);
  const Rect r = panel.rect;
  // The black outline runs over the very pixels of DrawPanel's four edges, so it must come last;
  // raised and sunken panels look the same here.
  Screen(tk).Rectangle(r.x1, r.y1, r.x2, r.y2, colour::kBlack);
}

void DrawBox(Toolkit& tk, const Box& box) {
  PointerHidden hidden(tk);
  video::Framebuffer& fb = Screen(tk);
  const Rect r = box.rect;
  DropShadow(tk, r);
  fb.Bar(r.x1, r.y1, r.x2, r.y2, tk.colours.ButtonColor);
  // The two outlines lie 1 and 3 pixels inside the edge, so contents that should leave them whole
  // start at least 4 pixels in.
  fb.Rectangle(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, tk.colours.BasicBackGround);
  fb.Rectangle(r.x1 + 3, r.y1 + 3, r.x2 - 3, r.y2 - 3, tk.colours.BasicBackGround);
  for (Button* b : StandardButtons(tk.layout, box.button_set)) DrawButton(tk, *b);
}

void DrawScreenFrame(Toolkit& tk) {
  PointerHidden hidden(tk);
  video::Framebuffer& fb = Screen(tk);
  fb.Bar(0, 0, 639, 479, tk.colours.BasicBackGround);
  // Same colour as the fill, so the outermost pixel ring shows as a plain margin around the two
  // visible lines.
  fb.Rectangle(0, 0, 639, 479, tk.colours.BasicBackGround);
  fb.Rectangle(1, 1, 638, 478, kFrameMiddleColour);
  fb.Rectangle(2, 2, 637, 477, tk.colours.DimmedText);
}

void DrawMainScreen(Toolkit& tk, Redraw redraw) {
  PointerHidden hidden(tk);
  MainScreenLayout& m = tk.layout.main;
  if (redraw == Redraw::kFull) {
    DrawScreenFrame(tk);
    DrawPanel(tk, m.title);
    DrawPanel(tk, m.item_counter);
    DrawPanel(tk, m.tools);
    // Thirty cells from x = 36 end at 275, short of the item text at 299.
    DrawShadowText(tk, 36, 31, tk.title.substr(0, 30));
    DrawButton(tk, m.dos);
    DrawButton(tk, m.help);
    // The blanks leave room for the numbers of DrawItemCounter: its item fills 347..386, the slash
    // stands at 395 and the count starts at 403. Moving one means moving the others.
    DrawText(tk, 299, 31, "Item        /", tk.colours.TextColor);
  } else {
    ClearWithShadowStrips(tk, m.below_top_panels);
  }
  DrawLowerMainPanels(tk);
  // The status panel has just been painted over, so what the status line remembers as shown is no
  // longer there.
  ForgetStatus(tk);
}

void DrawItemCounter(Toolkit& tk, int item, int count) {
  PointerHidden hidden(tk);
  FillRect(tk, tk.layout.main.item_number, tk.colours.BasicBackGround);
  FillRect(tk, tk.layout.main.item_count, tk.colours.BasicBackGround);
  DrawText(tk, 347, 31, RightAligned(item, 5), tk.colours.TextColor);
  DrawText(tk, 403, 31, RightAligned(count, 5), tk.colours.TextColor);
}

void DrawListScreen(Toolkit& tk) {
  PointerHidden hidden(tk);
  ListScreenLayout& l = tk.layout.list;
  // Comes before the panels because the cleared strips reach 6 pixels beyond the list and would
  // wipe whatever was already drawn there.
  ClearWithShadowStrips(tk, l.list.rect);
  DrawPanel(tk, l.list);
  DrawPanel(tk, l.command_column);
  DrawPanel(tk, l.slider_track);
  for (Button* b : ListCommandButtons(tk.layout)) DrawButton(tk, *b);
  ForgetStatus(tk);
}

}  // namespace ui
