// The one door into the window module (quilldex-sdl.so): the SDL2 device made by a C function,
// so that the program finds it by name with dlsym and never links SDL itself. The module holds
// only the code that touches SDL; the device's shared parts (the Device and ScriptedDevice
// bases, the script, the trace, the quit request) are the program's, which exports them to the
// module (platform/video/window_module.exports), so that each exists once in the process.
#pragma once

#include "platform/automation/script.h"
#include "platform/video/device.h"

namespace video::sdl {

// The module's file name, looked for where the suite keeps its programs.
inline constexpr char kModuleFileName[] = "quilldex-sdl.so";
inline constexpr char kEntryPointName[] = "quilldex_sdl_create_device";

}  // namespace video::sdl

extern "C" {
// A new SDL2 device titled title (NUL-terminated), driven by script (nullptr: by the user);
// the caller owns it. Never fails: opening the window is EnterGraphics's business.
video::Device* quilldex_sdl_create_device(const char* title, automation::ScriptReader* script);
using QuillDexSdlCreateDevice = decltype(&quilldex_sdl_create_device);
}
