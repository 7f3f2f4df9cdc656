// The LIST screen: the ItemList 16 items a page, with a cursor, paging, the slider, the marks
// of SelectMode and the commands on the list and its marked items. Show runs the screen's own
// command loop until the user leaves it; on return current names the item the MAIN screen
// shows next. The state here lives for one visit only.
#pragma once

#include <array>
#include <string>

#include "listscreen/list_geometry.h"
#include "session/session.h"

namespace listscreen {

class ListScreen final : public session::ListScreenView {
 public:
  explicit ListScreen(session::Session& s) : s_(s) {}
  void Show() override;

  // Re-reads the Keys of the 16 items on the page shown and redraws its lines, the page
  // number and the slider.
  void RedrawPage() { DrawPage(); }
  // The sigma button: every mark inverted, those on the page shown redrawn.
  void ToggleAllMarks() { AllMarks(); }

  // The visit's state, for the tests.
  int page_base() const { return base_; }
  int line() const { return line_; }
  int home() const { return home_; }
  const std::string& line_text(int line) const { return text_[line - 1]; }

  enum class Command;

 private:
  void Enter();
  void DrawWholeScreen();
  void DrawSelectButtons();
  void EraseSelectButtons();
  void DrawPage();  // reads the 16 Keys of the page
  void DrawListLine(int line);
  void DrawSlider();
  void DrawPageIndicator();
  void DrawPosition();
  void ShowPageOf(int position);
  void MoveCursor(int line);
  void ToggleMark(int position);
  void RedrawMarks();
  int Position() const { return base_ + line_; }
  int Pages() const;

  // One command: its guards, then the work. False when the screen is left.
  bool Run(Command command);
  Command WaitCommand();
  bool Refused(Command command) const;
  void OpenItem();
  void Leave();
  void ToggleSelectMode();
  void Remove(bool keep_marked);
  void PageMarks();
  void AllMarks();
  void SelectPages();
  void CountMarks();
  void GoToItem();
  void CopyUp();
  bool Join();
  void Dos();
  void FindMenu();
  bool ClickList();  // true when the click opened the item
  void ClickSlider();
  void ShowListMessage(const std::string& text);
  void ClearInput();

  session::Session& s_;
  int base_ = 0;  // 16 x (page - 1)
  int line_ = 1;  // 1..16
  int home_ = 1;  // HomeItem
  std::array<std::string, kLinesPerPage> text_{};
};

}  // namespace listscreen
