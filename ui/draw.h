// The drawing styles every screen is built from (screen frame, raised and sunken panels,
// boxes with a drop shadow, shadowed text) and the MAIN and LIST screen frames. Each call
// hides the mouse pointer while it draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/geometry.h"
#include "ui/toolkit.h"

namespace ui {

void FillRect(Toolkit& tk, Rect rect, uint8_t colour);
// Text in the IBM PC character set, (x, y) the top-left corner of its first 8 x 8 cell.
void DrawText(Toolkit& tk, int x, int y, std::string_view text, uint8_t colour);
// Black at (x + 1, y + 1), then MessageColor at (x, y).
void DrawShadowText(Toolkit& tk, int x, int y, std::string_view text);
// A line and a rectangle outline (rules, underlines, markers) in one colour.
void DrawLine(Toolkit& tk, int x1, int y1, int x2, int y2, uint8_t colour);
void DrawRectangle(Toolkit& tk, Rect rect, uint8_t colour);
// Erases n cells from (x, y) with full blocks in the background colour.
void EraseCells(Toolkit& tk, int x, int y, int n);

void DrawPanel(Toolkit& tk, const Panel& panel);
// DrawPanel, a black drop shadow 6 pixels right and below, and a black outline.
void DrawShadowedPanel(Toolkit& tk, const Panel& panel);
// Drop shadow, ButtonColor face, two background-coloured inner outlines, standard buttons.
void DrawBox(Toolkit& tk, const Box& box);
void DrawScreenFrame(Toolkit& tk);

enum class Redraw { kFull, kPartial };
// The MAIN screen's frame, panels, title, item-counter text and buttons. A partial redraw
// keeps the frame and the top panels and clears the area under them together with the drop
// shadow strips a closed box may have left. Both make the status line draw its next message.
void DrawMainScreen(Toolkit& tk, Redraw redraw);
// A number as text with blanks in front up to width characters (counters, the caption).
std::string RightAligned(int value, std::size_t width);
// The item counter's two numbers (each right-aligned in 5 cells, their areas cleared first).
void DrawItemCounter(Toolkit& tk, int item, int count);
// The LIST screen's list panel, cleared shadow strips, command column, slider track and
// command buttons (the list itself belongs to its screen).
void DrawListScreen(Toolkit& tk);

}  // namespace ui
