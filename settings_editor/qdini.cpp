/*
 * Runs one session of the editor from the command line to the exit code. RunQdIni finds and loads
 * the settings file, opens the graphics screen and passes an Editor to RunMainScreen, then closes
 * the screen and returns to the start directory. The main screen waits for a button in a loop: a
 * set button opens that group's panel, a defaults button resets the group, and eXit asks before it
 * saves. Changes gather in the working copy, and the file is written after a Yes to that question.
 */
#include "settings_editor/qdini.h"

#include "settings_editor/colors_panel.h"
#include "settings_editor/command_line.h"
#include "settings_editor/editor_layout.h"
#include "settings_editor/item_panels.h"
#include "settings_editor/panel_frame.h"
#include "settings_editor/settings_io.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/draw.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace qdini {
namespace {

struct GroupText {
  std::string_view title;
  std::array<std::string_view, 4> lines;
};
// Indexed by the number of a Group, so the entries must keep the enum's order, as must the button
// labels in MakeMainButtons.
constexpr std::array<GroupText, kGroupCount> kGroups{{
    {"GENERAL",
     {"Sets a variety of key global", "options including date style",
      "(UK or US), search exclusion", "characters, & button \"speed\""}},
    {"SOUND",
     {"QuillDex's \"beeps\" may sound", "different on various systems",
      "so this allows you to change", "duration and pitch to suit.."}},
    {"COLORS",
     {"Nine color components of the", "screen, most of which can be",
      "seen here, can be set to any", "of the 16 basic VGA colors.."}},
    {"FIELD NAMES",
     {"Changes the labels of fields", "on-screen and sets where the",
      "cursor goes first with \"Mod\"", "plus the default insert mode"}},
    {"PERSONAL ASSISTANT",
     {"Sets the duration & tone for", "QDPA.Exe's alarm beeps: also",
      "the number of beeps for each", "alarm, and a reload interval"}},
}};

constexpr std::string_view kDefaultsRestored = "DEFAULTS RESTORED";

void DrawMain(Editor& e, MainButtons& b) {
  ui::Toolkit& tk = e.tk;
  ui::PointerHidden hidden(tk);
  DrawTitleFrame(tk);
  ui::DrawButton(tk, b.help);
  ui::DrawButton(tk, b.exit);
  ui::DrawText(tk, kFileLineX, kFileLineY, "File:", tk.colours.MessageColor);
  ui::DrawText(tk, kFileLineX + 48, kFileLineY, e.ini_path, tk.colours.TextColor);
  for (int g = 0; g < kGroupCount; ++g) {
    const ui::Rect box = GroupBox(g);
    const GroupText& text = kGroups[static_cast<std::size_t>(g)];
    ui::DrawPanel(tk, ui::Panel{box});
    ui::DrawShadowText(tk, box.x1 + 16, box.y1 + 6, text.title);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
      ui::DrawText(tk, box.x1 + 16, box.y1 + 20 + 11 * static_cast<int>(i), text.lines[i],
                   tk.colours.TextColor);
    }
    // The mark is set by RestoreGroup and stays through redraws until the group's item panel is
    // opened.
    if (e.restored[static_cast<std::size_t>(g)]) {
      ui::DrawText(tk, kRestoredX, box.y1 + kRestoredDy, kDefaultsRestored,
                   tk.colours.MessageColor);
    }
    ui::DrawButton(tk, b.set[static_cast<std::size_t>(g)]);
    ui::DrawButton(tk, b.defaults[static_cast<std::size_t>(g)]);
  }
}

// A box with lines of text in black on its face, as the dialogs of the main program draw them.
void DrawTextBox(ui::Toolkit& tk, ui::Rect box, const std::vector<std::string>& lines) {
  ui::DrawBox(tk, ui::Box{box, 0});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ui::DrawText(tk, box.x1 + 16, box.y1 + 14 + 12 * static_cast<int>(i), lines[i],
                 ui::colour::kBlack);
  }
}

constexpr ui::Rect kHelpBox{60, 150, 580, 260};
constexpr ui::Rect kQuestionBox{140, 180, 500, 260};
constexpr ui::Rect kErrorBox{80, 150, 560, 300};

void ShowHelp(Editor& e) {
  ui::Dialog dialog(e.tk, kHelpBox, ui::Dialog::Under::kRestore);
  // The empty first line moves the text down by one step of 12 pixels.
  DrawTextBox(e.tk, kHelpBox,
              {"", "Click on SET buttons to set options or DEFAULT to restore to",
               "original \"factory\" status; or type a button's capital letter",
               "The file gets updated when you eXit: permission is requested"});
  ui::Button cancel = ui::MakeButton(270, 228, 370, 248, "Cancel");
  ui::DrawButton(e.tk, cancel);
  // The middle of the Cancel button, (270 + 370) / 2 and (228 + 248) / 2; it has to move with the
  // button.
  dialog.Confine({320, 238});
  ui::Button* buttons[] = {&cancel};
  dialog.WaitForButton(buttons);
}

// True for the Yes button alone. No, Esc and a wait that ends without a button all count as a
// refusal, so the file is not written by default.
bool AskSave(Editor& e) {
  ui::Dialog dialog(e.tk, kQuestionBox, ui::Dialog::Under::kRestore);
  DrawTextBox(e.tk, kQuestionBox, {"DO YOU WANT TO SAVE THESE SETTINGS?"});
  ui::Button yes = ui::MakeButton(200, 222, 300, 244, "Yes");
  ui::Button no = ui::MakeButton(340, 222, 440, 244, "No", ui::keycode::kEsc);
  ui::DrawButton(e.tk, yes);
  ui::DrawButton(e.tk, no);
  dialog.Confine({250, 233});
  ui::Button* buttons[] = {&yes, &no};
  return dialog.WaitForButton(buttons) == &yes;
}

// The file error box; waits for a key or a click.
void ReportFileTrouble(Editor& e, std::string_view doing, std::vector<std::string> advice) {
  ui::Dialog dialog(e.tk, kErrorBox, ui::Dialog::Under::kRestore);
  std::vector<std::string> lines{"ERROR", std::string(doing) + e.ini_path};
  // The advice was passed by value, so its strings can be moved out instead of copied.
  for (std::string& line : advice) lines.push_back(std::move(line));
  lines.push_back("Hit any key when ready ...............");
  DrawTextBox(e.tk, kErrorBox, lines);
  ui::Beep(e.tk);
  dialog.Confine({320, 280});
  dialog.WaitForAnyInput();
}

// Changes the working copy and not the file. ShowLive runs at once so that the main screen's next
// redraw already uses restored colours.
void RestoreGroup(Editor& e, Group group) {
  RestoreDefaults(e.copy, group);
  e.restored[static_cast<std::size_t>(group)] = true;
  ShowLive(e);
}

void OpenGroup(Editor& e, Group group) {
  if (group == Group::kColors) {
    RunColorsPanel(e);
  } else {
    RunItemPanel(e, group);
  }
}

}  // namespace

void RunMainScreen(Editor& e) {
  MainButtons b = MakeMainButtons();
  DrawMain(e, b);
  for (;;) {
    // The list holds addresses inside b, and the chosen button is recognised by its address below,
    // so b must stay in place for the whole loop.
    std::vector<ui::Button*> buttons{&b.help, &b.exit};
    for (int g = 0; g < kGroupCount; ++g) {
      buttons.push_back(&b.set[static_cast<std::size_t>(g)]);
      buttons.push_back(&b.defaults[static_cast<std::size_t>(g)]);
    }
    ui::Button* chosen = ui::WaitForButton(e.tk, buttons);
    if (chosen == nullptr) {
      // The close button is the user's own eXit: with changes it asks the save question, and
      // pressed again while the question is shown it ends without saving. A signal or a lost
      // display leaves nobody to answer: the file stays as it was.
      if (e.copy == e.as_loaded || !e.tk.device.WithdrawCloseRequest()) return;
      // From here the close request takes the same path as the button, including the way back to
      // the screen when saving fails.
      chosen = &b.exit;
    }
    if (chosen == &b.help) {
      ShowHelp(e);
      // The dialog put back what it covered, so the redraw at the end of the loop can be skipped.
      continue;
    }
    if (chosen == &b.exit) {
      // The button asks even when nothing was changed, unlike the close request, which then ends
      // at once.
      if (!AskSave(e)) return;
      const dos::Error error = SaveSettingsFile(e.dos, e.ini_path, e.copy);
      if (error == dos::kOk) return;
      ReportFileTrouble(e, "writing the file ",
                        {"The file is as it was before. Your settings are",
                         "still here: check the file and eXit again."});
      // A failed save keeps the session going with the working copy intact, so the user can try
      // again.
      continue;
    }
    for (int g = 0; g < kGroupCount; ++g) {
      const Group group = static_cast<Group>(g);
      if (chosen == &b.set[static_cast<std::size_t>(g)]) OpenGroup(e, group);
      if (chosen == &b.defaults[static_cast<std::size_t>(g)]) RestoreGroup(e, group);
    }
    // A panel has covered the screen, or a reset has changed colours or a mark, so everything is
    // drawn anew.
    DrawMain(e, b);
  }
}

int RunQdIni(dos::Machine& dos, const std::vector<std::string>& params,
             const DeviceFactory& make_device) {
  // Read before the command line, because a directory given there is made current.
  const dos::Result<std::string> start = dos.CurrentDirectory();
  const auto back_to_start = [&] {
    if (!start.ok()) return;
    // In DOS, changing the directory does not change the current drive, so the drive is set first
    // from the path's first letter.
    dos.SetCurrentDrive(start.value[0]);
    dos.ChangeDirectory(start.value);
  };
  const CommandLine line = ReadCommandLine(dos, params);
  if (!line.run) {
    back_to_start();
    return 0;
  }
  const Loaded loaded = LoadSettingsFile(dos, line.ini_path);

  // Declared before the toolkit and the editor, which refer to it, so it is destroyed after them.
  const std::unique_ptr<video::Device> device = make_device();
  ui::Toolkit tk(*device);
  // The copy and as_loaded start out equal, so closing without a change asks nothing.
  Editor editor{dos, tk, line.ini_path, loaded.copy, {}, loaded.copy};
  // Comes before the screen is opened, so that the first drawing already has the loaded colours.
  ShowLive(editor);
  if (!ui::OpenGraphics(tk)) {
    back_to_start();
    return ui::kGraphicsUnavailableExitCode;
  }
  int code = 0;
  // Tested after the graphics are open, because the error box needs the screen. The main screen is
  // then skipped, so a file that could not be read is not overwritten.
  if (loaded.read_failed) {
    DrawTitleFrame(tk);
    ReportFileTrouble(
        editor, "reading the file ",
        {"FATAL, HALTING. Check your parameters.", "Depending on the circumstances you may",
         "have to restore from backup (QDRestor)"});
    code = kFileErrorExitCode;
  } else {
    RunMainScreen(editor);
  }
  ui::CloseGraphics(tk);
  back_to_start();
  return code;
}

}  // namespace qdini
