// The SDL2 window device, for the window module's entry point (this header keeps SDL out of its
// includers).
#pragma once

#include <memory>
#include <string_view>

#include "platform/automation/script.h"
#include "platform/video/device.h"

namespace video::sdl {

std::unique_ptr<Device> CreateSdlDevice(std::string_view title, automation::ScriptReader* script);

}  // namespace video::sdl
