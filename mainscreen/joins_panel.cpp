/*
 * Turns the current record's join slots into rows of state and paints them. FillJoins changes only
 * the state, from ctx.db.current, so that record must be loaded first and DrawJoins must follow
 * before the screen agrees. drawn_rows remembers each row as last painted, and DrawJoinRow
 * compares it with WantedRow to skip rows that look the same. Rows count from 1, so array accesses
 * subtract 1. Accepted moves and clicks end in Highlight, or in FollowJoin for a click on the
 * highlighted row.
 */
#include "mainscreen/joins_panel.h"

#include <algorithm>
#include <string>

#include "mainscreen/navigation.h"
#include "ui/buttons.h"
#include "ui/draw.h"
#include "ui/input.h"

namespace mainscreen {
namespace {

constexpr int kRowTextX = 56;
// Limits the Topic text and also sets the width erased before a redraw, so a shorter text leaves
// nothing of a longer one behind.
constexpr int kRowTextCells = 32;
constexpr char kFullBlock = '\xdb';

uint8_t BulletColour(const ui::Toolkit& tk) {
  return tk.colours.DarkBorderEdge == ui::colour::kBlack ? ui::colour::kDarkGray
                                                         : tk.colours.DarkBorderEdge;
}

// How row k should look now: its text and the colour of its text and bullet centre.
DrawnJoinRow WantedRow(const MainScreen& ctx, int row) {
  const JoinsState& j = ctx.screen.joins;
  const ui::Colours& c = ctx.tk.colours;
  DrawnJoinRow want;
  want.valid = true;
  if (row > j.count) {
    want.colour = BulletColour(ctx.tk);
    return want;
  }
  want.text = j.rows[static_cast<std::size_t>(row - 1)].text;
  // Tested before the origin: when FillJoins puts both on one row after a followed join, it shows
  // TextColor, and UnderLines appears once the highlight moves off it.
  if (row == j.highlighted) {
    want.colour = c.TextColor;
  } else if (row == j.origin) {
    want.colour = c.UnderLines;
  } else {
    want.colour = c.DimmedText;
  }
  return want;
}

}  // namespace

void RecomputeOrigin(JoinsState& j) {
  j.origin = kNoRow;
  if (j.origin_slot == store::kNone) return;
  for (int row = 1; row <= j.count; ++row) {
    if (j.rows[static_cast<std::size_t>(row - 1)].slot == j.origin_slot) {
      j.origin = row;
      return;
    }
  }
}

void FillJoins(MainScreen& ctx, bool by_join, int16_t from, bool keep_highlight) {
  JoinsState& j = ctx.screen.joins;
  const int old_highlight = j.highlighted;
  const int16_t old_origin_slot = j.origin_slot;
  j.count = 0;
  j.rows = {};
  if (ctx.screen.shown_slot != store::kNone) {
    for (int16_t slot : ctx.db.current.data.joins) {
      if (slot == store::kNone) continue;
      JoinsState::Row& row = j.rows[static_cast<std::size_t>(j.count++)];
      row.slot = slot;
      // Only slots inside the files are read; a damaged join shows an empty row.
      if (!store::IsStoredSlot(ctx.db, slot)) continue;
      store::DataRecord joined;
      // The row is already counted, so a failed read leaves it as the last row, invalid and empty,
      // and the joins after it are not listed.
      if (!store::ReadDataRecord(ctx.db, slot, joined)) break;
      row.valid = joined.status == store::kStatusLive;
      if (row.valid) row.text = joined.topic.Get().substr(0, kRowTextCells);
    }
  }

  if (by_join) {
    j.origin_slot = from;
    RecomputeOrigin(j);
    j.highlighted = j.origin != kNoRow ? j.origin : (j.count > 0 ? 1 : kNoRow);
  } else if (keep_highlight) {
    // The origin is found again by slot because rows may have moved, while the highlight keeps its
    // number: 5 with 4 joins left becomes 4.
    j.origin_slot = old_origin_slot;
    RecomputeOrigin(j);
    if (j.count == 0) {
      j.highlighted = kNoRow;
    } else {
      j.highlighted = old_highlight == kNoRow ? 1 : std::min(old_highlight, j.count);
    }
  } else {
    j.origin_slot = store::kNone;
    j.origin = kNoRow;
    j.highlighted = j.count > 0 ? 1 : kNoRow;
  }
}

void DrawJoinsPanel(MainScreen& ctx) {
  ui::Toolkit& tk = ctx.tk;
  ui::PointerHidden hidden(tk);
  ui::DrawPanel(tk, tk.layout.main.joins);
  const std::string block(1, kFullBlock);
  for (int row = 1; row <= kJoinRows; ++row) {
    const int y = JoinRowY(row);
    ui::DrawText(tk, 37, y - 1, block, ui::colour::kBlack);
    ui::DrawText(tk, 36, y, block, BulletColour(tk));
    DrawnJoinRow& drawn = ctx.screen.drawn_rows[static_cast<std::size_t>(row - 1)];
    // Equals what WantedRow gives for a row without a join, so a following DrawJoins skips the
    // empty rows.
    drawn = DrawnJoinRow{true, "", BulletColour(tk)};
  }
  ctx.screen.joins_panel_valid = true;
}

void DrawJoinRow(MainScreen& ctx, int row, bool force) {
  if (row < 1 || row > kJoinRows) return;
  DrawnJoinRow& drawn = ctx.screen.drawn_rows[static_cast<std::size_t>(row - 1)];
  const DrawnJoinRow want = WantedRow(ctx, row);
  if (!force && drawn.valid && drawn.text == want.text && drawn.colour == want.colour) return;
  ui::Toolkit& tk = ctx.tk;
  ui::PointerHidden hidden(tk);
  const int y = JoinRowY(row);
  ui::EraseCells(tk, kRowTextX, y, kRowTextCells);
  // Row 1 has its centre at 313 and its text top at 310; the bar's rectangle goes from 312 to 314.
  const int centre = 300 + 13 * row;
  ui::FillRect(tk,
               ui::Rect{39, static_cast<int16_t>(centre - 1), 40, static_cast<int16_t>(centre + 1)},
               want.colour);
  ui::DrawText(tk, kRowTextX, y, want.text, want.colour);
  drawn = want;
}

void DrawJoins(MainScreen& ctx) {
  if (!ctx.screen.joins_panel_valid) DrawJoinsPanel(ctx);
  for (int row = 1; row <= kJoinRows; ++row) DrawJoinRow(ctx, row);
}

namespace {

// Whether the panel takes a move or click: nothing moves without joins.
bool PanelTakesInput(MainScreen& ctx) {
  return ctx.screen.joins.count > 0;
}

// Moves the highlight to row, redrawing only the row left and the row reached.
void Highlight(MainScreen& ctx, int row) {
  const int old = ctx.screen.joins.highlighted;
  // Changed before either redraw, since WantedRow reads it; otherwise the old row would compare
  // equal and keep its highlight colour.
  ctx.screen.joins.highlighted = row;
  DrawJoinRow(ctx, old);
  DrawJoinRow(ctx, row);
}

}  // namespace

void MoveJoinHighlight(MainScreen& ctx, bool forward) {
  if (!PanelTakesInput(ctx)) return;
  const JoinsState& j = ctx.screen.joins;
  const int old = j.highlighted;
  if (old == kNoRow) {
    Highlight(ctx, forward ? 1 : j.count);
  } else if (forward) {
    Highlight(ctx, old >= j.count ? 1 : old + 1);
  } else {
    Highlight(ctx, old <= 1 ? j.count : old - 1);
  }
}

void ClickJoinsPanel(MainScreen& ctx) {
  ClickJoinsPanelAt(ctx, ui::MouseY(ctx.tk));
}

void ClickJoinsPanelAt(MainScreen& ctx, int pointer_y) {
  if (!PanelTakesInput(ctx)) return;
  // A y of 309 to 321 gives row 1 and 322 gives row 2; division truncates toward zero, so 300
  // gives -9 / 13 = 0 and row 1 too.
  const int row = (pointer_y - 309) / 13 + 1;
  if (row < 1 || row > ctx.screen.joins.count) return;
  if (row == ctx.screen.joins.highlighted) {
    FollowJoin(ctx);
  } else {
    Highlight(ctx, row);
  }
}

}  // namespace mainscreen
