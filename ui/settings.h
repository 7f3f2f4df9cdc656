// The toolkit's colour roles and settings taken from the program's Settings.
#pragma once

#include "config/settings.h"
#include "ui/colours.h"

namespace ui {

Colours ColoursFromSettings(const config::Settings& settings);
Style StyleFromSettings(const config::Settings& settings);

}  // namespace ui
