// screendemo: the screen toolkit in a window (or headless with QUILLDEX_VIDEO=headless and a
// script on QUILLDEX_SCRIPT_FD).
#include "devtools/screendemo/demo.h"
#include "platform/automation/trace.h"
#include "platform/video/device.h"
#include "ui/graphics.h"

int main() {
  std::unique_ptr<video::Device> device = video::CreateDevice("screendemo");
  ui::Toolkit tk(*device);
  if (!ui::OpenGraphics(tk)) return automation::Exit(ui::kGraphicsUnavailableExitCode);
  const int code = screendemo::Run(tk);
  ui::CloseGraphics(tk);
  return automation::Exit(code);
}
