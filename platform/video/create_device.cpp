/*
 * Picks the backend at run time: only the exact value "headless" avoids the window, so an unset,
 * empty or differently cased variable selects it.
 */
#include <cstdlib>
#include <string_view>

#include "platform/video/headless.h"
#include "platform/video/window_module.h"

namespace video {

std::unique_ptr<Device> CreateDevice(std::string_view title) {
  const char* backend = std::getenv("QUILLDEX_VIDEO");
  if (backend && std::string_view(backend) == "headless")
    return std::make_unique<HeadlessDevice>(automation::ProcessScript());
  return CreateWindowDevice(title, automation::ProcessScript());
}

}  // namespace video
