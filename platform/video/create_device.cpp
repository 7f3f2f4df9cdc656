#include <cstdlib>
#include <cstring>

#include "platform/video/headless.h"

namespace video {

std::unique_ptr<Device> CreateDevice(std::string_view /*title*/) {
  return std::make_unique<HeadlessDevice>(automation::ProcessScript());
}

}  // namespace video
