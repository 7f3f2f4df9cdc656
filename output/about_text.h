// The help panel's opening texts: the about text (opened from the MAIN screen) and the short
// guide to the LIST screen.
#pragma once

#include <string>
#include <string_view>

#include "output/help_file.h"

namespace output {

// The version as the about text and the listings write it: 102 -> "1.02".
std::string VersionText();

// The about text; line 8 (index 7) is the one drawn again in red.
HelpLines AboutText();
inline constexpr int kAboutRedLine = 7;

HelpLines ListGuideText();

}  // namespace output
