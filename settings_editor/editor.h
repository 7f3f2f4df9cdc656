// One run of the settings editor: the settings file's path, the working copy and the values
// the file gave it, the defaults-restored marks, and the toolkit whose live colours and
// sounds preview the copy.
#pragma once

#include <array>
#include <string>

#include "platform/dos/dos.h"
#include "settings_editor/working_copy.h"
#include "ui/key_code.h"
#include "ui/toolkit.h"

namespace qdini {

struct Editor {
  dos::Machine& dos;
  ui::Toolkit& tk;
  std::string ini_path;
  WorkingCopy copy;
  std::array<bool, kGroupCount> restored{};
  WorkingCopy as_loaded;  // the copy as the file gave it: unsaved changes are what differs
};

// The live colours, beep, button delay and insert mode of the toolkit from the copy.
void ShowLive(Editor& editor);

// One key or click: what a screen of the editor waits for.
struct Input {
  bool quit = false;  // the program is asked to end
  bool key = false;   // else a click, in tk.mouse
  ui::KeyCode code = 0;
};
Input WaitInput(ui::Toolkit& tk);

}  // namespace qdini
