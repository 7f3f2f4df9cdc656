#include "ui/settings.h"

namespace ui {
namespace {

// Colour settings hold a VGA colour number; only the low four bits name a colour.
uint8_t Colour(int16_t value) {
  return static_cast<uint8_t>(value & 0x0F);
}

}  // namespace

Colours ColoursFromSettings(const config::Settings& s) {
  Colours c;
  c.BasicBackGround = Colour(s.BasicBackGround);
  c.ButtonColor = Colour(s.ButtonColor);
  c.ButtonTextColor = Colour(s.ButtonTextColor);
  c.BrightBorderEdge = Colour(s.BrightBorderEdge);
  c.DarkBorderEdge = Colour(s.DarkBorderEdge);
  c.TextColor = Colour(s.TextColor);
  c.UnderLines = Colour(s.UnderLines);
  c.DimmedText = Colour(s.DimmedText);
  c.MessageColor = Colour(s.MessageColor);
  return c;
}

Style StyleFromSettings(const config::Settings& s) {
  Style style;
  style.BeepFrequency = s.BeepFrequency;
  style.BeepLength = s.BeepLength;
  style.ButtonBounceDelay = s.ButtonBounceDelay;
  style.SetInsertModeTo = s.SetInsertModeTo;
  return style;
}

}  // namespace ui
