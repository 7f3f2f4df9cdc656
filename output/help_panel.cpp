/*
 * Runs the help panel: it draws the opening text and the subject buttons, then waits for a choice
 * and shows a subject, a screen map or the manual until the user leaves. RunHelpPanel holds the
 * loop and opens the help file once for the whole visit. Its result records the last text, subject
 * and map state for the caller. A file error is only noted where it happens and is handled at the
 * top of the loop, after any pending text has been drawn.
 */
#include "output/help_panel.h"

#include <array>
#include <string>
#include <vector>

#include "config/environment.h"
#include "output/about_text.h"
#include "output/screen_maps.h"
#include "session/outside_program.h"
#include "ui/buttons.h"
#include "ui/colours.h"
#include "ui/dialog.h"
#include "ui/draw.h"

namespace output {
namespace {

// The panel is the wide plain box; the text sits right of the two subject columns, the hint
// between "View manual" and "Cancel".
constexpr ui::Rect kTextArea{200, 86, 604, 211};
// Ten lines from y 92 in steps of 12 put the last at y 200, inside the text area that ends at 211.
constexpr int kTextX = 208, kTextY = 92, kLineStep = 12;
constexpr int kHintY = 253, kHintX = 213, kRuleX1 = 200, kRuleX2 = 506;
constexpr ui::Dialog::Point kNearCancel{555, 257};
// Negative, so it cannot be mistaken for a subject number, which starts at 1.
constexpr int kShowsMap = -1;

// The subject each button shows, in the layout's button order.
constexpr std::array<int, 18> kMainSubjects = {1,  2, 3,  4,  5,  6,  7,         8,  9,
                                               10, 4, 11, 12, 13, 14, kShowsMap, 15, 16};
// Both tables must keep one entry per button, in button order. Subject 14 stands in both, so the
// two screens share that text.
constexpr std::array<int, 18> kListSubjects = {17, 18, 19, 20, 21, 22, 23,        24, 25,
                                               26, 27, 28, 29, 30, 14, kShowsMap, 31, 32};

void ClearText(ui::Toolkit& tk) {
  ui::FillRect(tk, kTextArea, tk.colours.ButtonColor);
}

void DrawLines(ui::Toolkit& tk, const HelpLines& lines, bool about) {
  ClearText(tk);
  for (int i = 0; i < kHelpLinesPerSubject; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    ui::DrawText(tk, kTextX, kTextY + kLineStep * i, line, ui::colour::kDarkGray);
  }
  // The red line is drawn over its gray copy at the same place, y 92 + 12 * 7 = 176.
  if (about) {
    ui::DrawText(tk, kTextX, kTextY + kLineStep * kAboutRedLine,
                 lines[static_cast<size_t>(kAboutRedLine)], ui::colour::kRed);
  }
}

// Leaves the text area to DrawLines, which the loop calls next.
void DrawPanel(ui::Toolkit& tk, std::array<ui::Button, 18>& topics) {
  const ui::Box& box = tk.layout.boxes.plain[6];
  ui::DrawBox(tk, box);
  ui::DrawButton(tk, tk.layout.dialogs.help.view_manual);
  ui::DrawButton(tk, tk.layout.dialogs.help.cancel);
  for (const ui::Button& b : topics) ui::DrawButton(tk, b);
  ui::DrawLine(tk, kRuleX1, kHintY - 6, kRuleX2, kHintY - 6, ui::colour::kRed);
  ui::DrawText(tk, kHintX, kHintY, "Click subject/Type a capital letter", ui::colour::kRed);
  ui::DrawLine(tk, kRuleX1, kHintY + 13, kRuleX2, kHintY + 13, ui::colour::kRed);
}

// first_red and last_red are the indexes of two single lines, not the ends of a range; the lines
// between them stay black.
void TextBox(ui::Toolkit& tk, const ui::Box& box, const std::vector<std::string_view>& lines,
             size_t first_red, size_t last_red) {
  ui::DrawBox(tk, box);
  int y = box.rect.y1 + 14;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool red = i == first_red || i == last_red;
    ui::DrawText(tk, box.rect.x1 + 16, y, lines[i], red ? ui::colour::kRed : ui::colour::kBlack);
    y += kLineStep;
  }
}

// The help file could not be opened or read: the box, a beep and one key or click.
void IoProblem(ui::Toolkit& tk) {
  const ui::Box& box = tk.layout.boxes.plain[16];
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kKeep);
  TextBox(tk, box,
          {"I/O problem with", "file QUILLDEX.HLP", "File not found or", "disk read error",
           "Click/Hit any key", "to continue......"},
          5, 4);
  ui::Beep(tk);
  dialog.WaitForAnyInput();
}

// Shows the manual in the viewer program; false (after the explanation box) when the manual
// or the viewer is missing.
bool ViewManual(session::Session& s) {
  ui::Toolkit& tk = s.tk();
  const std::string manual = ManualPath(s);
  const std::string viewer = s.settings.ViewerProgram.FullName();
  const bool have_viewer = config::FileExists(s.dos, viewer);
  // The viewer is checked first, so when both files are missing the box names the viewer.
  if (have_viewer && config::FileExists(s.dos, manual)) {
    // The viewer needs the text screen, so graphics are left before it runs, and the screen is
    // cleared before they return. A beep for a failed start waits until graphics are back.
    session::LeaveGraphics(s);
    const dos::ExecResult viewed = session::RunDirectly(s, viewer, manual);
    session::RunThroughInterpreter(s, "cls");
    // Still true when graphics cannot be restored: the panel must close, and nothing more is drawn
    // here.
    if (!session::ReturnToGraphics(s)) return true;
    if (viewed.error != dos::kOk) ui::Beep(tk);
    ui::DrawScreenFrame(tk);
    return true;
  }
  const ui::Box& box = tk.layout.boxes.plain[0];
  ui::Dialog dialog(tk, box.rect, ui::Dialog::Under::kRestore);
  TextBox(tk, box,
          {have_viewer ? "UNABLE TO FIND MANUAL IN THIS DIRECTORY!"
                       : "UNABLE TO FIND SPECIFIED VIEWER PROGRAM!",
           "The file QuillDex.Doc must be located in", "the same directory as file QuillDex.Hlp.",
           "QuillDex must also be able to locate the", "viewer program defined in \"QUILLDEX.INI\"",
           "(or the default QDView.Com if no entry).", "Click or hit any key to continue..."},
          0, 6);
  ui::Beep(tk);
  dialog.WaitForAnyInput();
  return false;
}

}  // namespace

// Adds a backslash only where one is needed: "C:\QD" gives "C:\QD\QUILLDEX.DOC", while an empty
// directory gives the bare file name.
std::string ManualPath(const session::Session& s) {
  std::string path = s.environment.HelpFile.Directory;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + "QUILLDEX.DOC";
}

HelpOutcome RunHelpPanel(session::Session& s, session::HelpCaller caller) {
  ui::Toolkit& tk = s.tk();
  const bool from_main = caller == session::HelpCaller::kMain;
  HelpOutcome out;
  HelpFile file;
  // A failed open does not return here: the panel and its opening text need no file and are drawn
  // before the problem is reported.
  bool error = !file.Open(s.dos, s.environment.HelpFile.FullName());
  out.lines = from_main ? AboutText() : ListGuideText();
  bool about = from_main;
  bool redraw = true;

  ui::DialogButtons& d = tk.layout.dialogs;
  // References into the layout, not copies, so the button pointers collected below stay valid
  // through the loop.
  std::array<ui::Button, 18>& topics = from_main ? d.help.main_topics : d.help.list_topics;
  const std::array<int, 18>& subjects = from_main ? kMainSubjects : kListSubjects;
  std::vector<ui::Button*> buttons = {&d.help.view_manual, &d.help.cancel};
  for (ui::Button& b : topics) buttons.push_back(&b);

  ui::Dialog dialog(tk, tk.layout.boxes.plain[6].rect, ui::Dialog::Under::kKeep);
  DrawPanel(tk, topics);
  dialog.Confine(kNearCancel);
  const ui::Button& help = tk.layout.main.help;
  // The middle of the MAIN layout's help button, whichever screen opened the panel.
  dialog.ReleaseAt({(help.x1 + help.x2) / 2, (help.y1 + help.y2) / 2});

  for (;;) {
    if (redraw) {
      DrawLines(tk, out.lines, about);
      redraw = false;
    }
    if (error) {
      out.io_problem = true;
      IoProblem(tk);
      break;
    }
    ui::Button* chosen = dialog.WaitForButton(buttons);
    // No button chosen ends the panel just as Cancel does.
    if (chosen == nullptr || chosen == &d.help.cancel) break;
    if (chosen == &d.help.view_manual) {
      if (ViewManual(s)) {
        out.manual_viewed = true;
        break;
      }
      // The manual could not be shown, so the panel stays open and the current text is drawn
      // again.
      redraw = true;
      continue;
    }
    // The other two buttons are dealt with above, so chosen points into topics and the difference
    // is its index: index 10 on the MAIN screen gives subject 4.
    const int subject = subjects[static_cast<size_t>(chosen - topics.data())];
    about = false;
    if (subject == kShowsMap) {
      ClearText(tk);
      DrawScreenMap(tk, caller, kTextArea);
      out.map_shown = true;
      // redraw stays false, otherwise the next pass would draw the text over the map.
      continue;
    }
    out.map_shown = false;
    const std::optional<HelpLines> lines = file.ReadSubject(subject);
    if (!lines.has_value()) {
      error = true;
      continue;
    }
    // Lines and subject change only after a complete read, so a failed one leaves the caller the
    // last good text.
    out.lines = *lines;
    out.subject = subject;
    redraw = true;
  }
  file.Close();
  return out;
}

}  // namespace output
