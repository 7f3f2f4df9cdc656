/*
 * Sets up a Toolkit's starting state, leaving graphics marked closed.
 */
#include "ui/toolkit.h"

namespace ui {

// Only a reference to the device is kept, so it must outlive the Toolkit.
Toolkit::Toolkit(video::Device& device_in, const Colours& colours_in, const Style& style_in)
    : device(device_in),
      colours(colours_in),
      style(style_in),
      layout(LayoutScreens()),
      insert_mode(style_in.SetInsertModeTo) {}

}  // namespace ui
