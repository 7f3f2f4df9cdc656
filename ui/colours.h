// The colour roles and the few behaviour settings the screen toolkit needs. A program fills
// them from its Settings (ui/settings.h) before it creates its Toolkit; the defaults here are
// the built-in ones.
#pragma once

#include <cstdint>

namespace ui {

// Colour numbers 0..15 of the standard VGA palette.
namespace colour {
inline constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                         kBrown = 6, kLightGray = 7, kDarkGray = 8, kLightBlue = 9,
                         kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
                         kYellow = 14, kWhite = 15;
}  // namespace colour

// The configurable colour roles, named as in the settings file.
struct Colours {
  uint8_t BasicBackGround = colour::kBlue;   // background, panel interiors, erasing text
  uint8_t ButtonColor = colour::kLightGray;  // button faces, box interiors
  uint8_t ButtonTextColor = colour::kWhite;
  uint8_t BrightBorderEdge = colour::kLightGray;  // lit panel edges
  uint8_t DarkBorderEdge = colour::kBlack;        // shaded panel edges
  uint8_t TextColor = colour::kWhite;             // data, field text, the text cursor
  uint8_t UnderLines = colour::kCyan;
  uint8_t DimmedText = colour::kLightGray;  // also the inner line of the screen frame
  uint8_t MessageColor = colour::kYellow;   // titles and status messages
};

// The middle line of the screen frame; not configurable.
inline constexpr uint8_t kFrameMiddleColour = colour::kDarkGray;

// Settings the toolkit acts on, named as in the settings file.
struct Style {
  int BeepFrequency = 1500;     // Hz
  int BeepLength = 20;          // ms
  int ButtonBounceDelay = 200;  // ms a button is shown pressed
  bool SetInsertModeTo = true;  // the line editor starts in insert mode (false: overwrite)
};

}  // namespace ui
