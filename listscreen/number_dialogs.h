// The LIST screen's two small number dialogs: Go to Item and Select Pages. Each holds the
// program until it is answered and puts back the screen under it.
#pragma once

#include <optional>
#include <string_view>

#include "ui/toolkit.h"

namespace listscreen {

// A number typed in a field, by the rule for every number the user types (config::SettingsNumber),
// blanks around it allowed.
std::optional<int> ParseNumber(std::string_view text);

// "Go.."; the position chosen (1..count), or none after Esc. A number outside 1..count beeps.
std::optional<int> AskGoToItem(ui::Toolkit& tk, int count);

struct PageRange {
  int from = 0, to = 0;
};
// "Select Pages"; the pages chosen (1 <= from <= to <= pages), or none after Esc. Anything
// else beeps.
std::optional<PageRange> AskSelectPages(ui::Toolkit& tk, int pages);

}  // namespace listscreen
