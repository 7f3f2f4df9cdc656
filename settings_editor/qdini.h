// The settings editor program: the command line, the file read into the working copy, the
// main screen with the five groups, their panels and defaults, the help box, and the save
// question at the end.
//
// Library `settings_editor` at a glance:
//   settings_editor/qdini.h          RunQdIni (the whole program), RunMainScreen
//   settings_editor/command_line.h   ReadCommandLine, the help text and the failures
//   settings_editor/working_copy.h   WorkingCopy, FromSettings, RestoreDefaults, BuildLines
//   settings_editor/settings_io.h    LoadSettingsFile, SaveSettingsFile (write beside, rename)
//   settings_editor/editor.h         Editor (one run's state), ShowLive, WaitInput
//   settings_editor/item_panels.h    RunItemPanel (General, Sound, Field names, QDPA)
//   settings_editor/colors_panel.h   RunColorsPanel
//   settings_editor/panel_frame.h    DrawTitleFrame, DrawPanelFrame
//   settings_editor/editor_layout.h  where every screen of the editor draws
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/video/device.h"
#include "settings_editor/editor.h"

namespace qdini {

inline constexpr int kFileErrorExitCode = 1;

// The main screen until the user leaves: X or Esc asks whether to save; Yes writes the file
// (a failure is reported and the screen comes back with the working copy), No leaves it.
// The window's close button ends it the same way, asking only when the copy was changed.
void RunMainScreen(Editor& editor);

using DeviceFactory = std::function<std::unique_ptr<video::Device>()>;
// The whole program; params are DOS texts. Gives the exit code.
int RunQdIni(dos::Machine& dos, const std::vector<std::string>& params,
             const DeviceFactory& make_device);

}  // namespace qdini
