#include "ui/graphics.h"

#include <string>

#include "platform/console/console.h"

namespace ui {

bool OpenGraphics(Toolkit& tk) {
  // A device that has never shown the screen fails in setting up its graphics driver; one
  // that has (reopening after an outside program) fails in opening the screen.
  const bool first_open = !tk.device.in_graphics() && !tk.graphics_ever_opened;
  std::string error;
  if (!tk.device.EnterGraphics(error)) {
    if (first_open) {
      console::WriteLine("*** Fatal Graphics Error While Loading Program");
      console::WriteLine("*** Cannot register EGA/VGA graphics driver!");
      console::WriteLine("*** Error code was: " + error);
    } else {
      console::WriteLine(error);
      console::WriteLine("Program Aborted");
    }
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
