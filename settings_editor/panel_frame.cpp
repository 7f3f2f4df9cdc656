/*
 * Draws the surroundings that the editor's screens share.
 */
#include "settings_editor/panel_frame.h"

#include "settings_editor/editor_layout.h"
#include "ui/draw.h"

namespace qdini {

void DrawTitleFrame(ui::Toolkit& tk) {
  ui::PointerHidden hidden(tk);
  ui::DrawScreenFrame(tk);
  ui::DrawPanel(tk, ui::Panel{kTitlePanel});
  ui::DrawShadowText(tk, kTitleX, kTitleY, kTitle);
}

void DrawPanelFrame(ui::Toolkit& tk, std::string_view instruction) {
  ui::PointerHidden hidden(tk);
  // The order matters: the panel goes over the frame and the instruction over the panel, so a
  // later frame would hide both.
  DrawTitleFrame(tk);
  ui::DrawPanel(tk, ui::Panel{kPanelArea});
  ui::DrawShadowText(tk, kPanelHeadX, kPanelHeadY, instruction);
}

}  // namespace qdini
