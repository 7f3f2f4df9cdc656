#include "ui/graphics.h"

#include <string>

#include "platform/console/console.h"

namespace ui {

bool OpenGraphics(Toolkit& tk) {
  // The screen's driver is built into the device and is always there; what can fail is
  // opening the screen itself (no display), on the first open as on a reopen after an
  // outside program. The platform's message goes out first, then the abort line.
  std::string error;
  if (!tk.device.EnterGraphics(error)) {
    console::WriteLine(error);
    console::WriteLine("Program Aborted");
    return false;
  }
  tk.graphics_open = true;
  tk.graphics_ever_opened = true;
  return true;
}

void CloseGraphics(Toolkit& tk) {
  if (tk.graphics_open) tk.device.LeaveGraphics();
  tk.graphics_open = false;
}

}  // namespace ui
