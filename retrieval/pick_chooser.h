// The Search panel's pick-list chooser and viewer: the four PickList files (or "not available"),
// a file's words ten to a page with Find, and the moving of words into the eight keyword
// fields, which stand in the panel at the left while the chooser is open.
#pragma once

#include <array>
#include <string>

#include "retrieval/keyword_search.h"
#include "session/session.h"

namespace retrieval {

using KeywordTexts = std::array<std::string, kMaxKeywords>;

// Holds the program until the chooser closes ("Cancel", a click outside, or the end of the
// viewer); keywords are the keyword fields' texts, changed as words are moved. False when the
// Search panel is to end as if cancelled: a PickList could not be opened or closed, or the
// program is asked to end. The caller redraws the Search panel.
bool RunPickChooser(session::Session& s, KeywordTexts& keywords);

}  // namespace retrieval
