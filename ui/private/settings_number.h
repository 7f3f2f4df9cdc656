// The settings file's rule for typed numbers, kept here so that the toolkit does not depend on
// the settings reader: at most 5 characters; a 5-character text starts with 0..3 and a "3"
// is followed by at most 2767; shorter texts are an optional sign and digits.
#pragma once

#include <string_view>

#include "ui/checks.h"

namespace ui::detail {

NumberCheck SettingsNumber(std::string_view text);

}  // namespace ui::detail
