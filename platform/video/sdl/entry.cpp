/*
 * Makes the SDL device and releases it from its unique_ptr, so the caller must delete it.
 */
#include "platform/video/sdl/entry.h"

#include "platform/video/sdl/create.h"

extern "C" video::Device* quilldex_sdl_create_device(const char* title,
                                                     automation::ScriptReader* script) {
  return video::sdl::CreateSdlDevice(title, script).release();
}
