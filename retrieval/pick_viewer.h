// The pick-list viewer inside the chooser (retrieval/pick_chooser.h): one PickList file's words
// ten to a page, Find by bisection, load mode, its four help pages, and the keyword fields at
// the left that words are moved into.
#pragma once

#include <array>
#include <string>

#include "retrieval/pick_chooser.h"
#include "retrieval/pick_list.h"
#include "session/session.h"
#include "ui/text_field.h"

namespace retrieval {

// The eight keyword fields as the chooser and the viewer show them, in the panel at the left.
class PickKeywordLines {
 public:
  explicit PickKeywordLines(KeywordTexts& texts);
  void Draw(ui::Toolkit& tk);
  // The keyword line (0-based) a click at (x, y) is on, or -1 when it is outside the panel.
  int LineAt(ui::Toolkit& tk, int x, int y) const;
  // Writes word into line k, or empties the line when it holds exactly that word.
  void Move(ui::Toolkit& tk, int k, const std::string& word);
  int y(int k) const { return fields_[static_cast<std::size_t>(k)].y; }
  int right() const;

 private:
  KeywordTexts& texts_;
  std::array<ui::TextField, kMaxKeywords> fields_;
};

enum class ViewerEnd { kClosed, kOutside, kFailed, kQuit };

// Runs the viewer on the kind's file (which exists). kFailed: opening or closing the file failed
// and was reported (the Search panel ends as if cancelled).
ViewerEnd RunPickViewer(session::Session& s, PickKind kind, PickKeywordLines& keywords);

}  // namespace retrieval
