// The SDL2 window as a module of its own (quilldex-sdl.so), loaded only when a program asks for
// a window, so that a headless start never maps SDL and the libraries it pulls in. The module
// is looked for in the suite's own directories, found from the running program's file
// (/proc/self/exe): beside the programs in a build tree, in <prefix>/lib/quilldex installed
// (dos::FindSuiteLayout). Never through the library search path or the current directory: the
// module runs with the program's rights and must be the suite's own.
// A program that links the window's objects itself (the SDL tests) gets the device from them
// without loading anything.
// The module stays loaded for the rest of the process: SDL keeps threads and handlers of its
// own that must not lose their code.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/script.h"
#include "platform/video/device.h"

namespace video {

// The window device. When the module cannot be found or loaded, a device whose EnterGraphics
// fails with the reason, as it does when SDL cannot open a display, so that the program takes
// its "graphics cannot be started" path.
std::unique_ptr<Device> CreateWindowDevice(std::string_view title,
                                           automation::ScriptReader* script);

// Where the module is looked for, or empty (with why) when the program's own file is unknown.
std::string WindowModulePath(std::string& error);

}  // namespace video
