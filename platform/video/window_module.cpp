#include "platform/video/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <utility>

#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "platform/video/sdl/entry.h"

// Defined only where the window's objects are linked in; the module's copy is found by dlsym.
#pragma weak quilldex_sdl_create_device

namespace video {
namespace {

// A device that cannot open graphics, for a window that cannot be had; what is left of it
// (the key buffer, the script, the time) works as headless, for the program's way out.
class NoWindowDevice final : public HeadlessDevice {
 public:
  NoWindowDevice(std::string why, automation::ScriptReader* script)
      : HeadlessDevice(script), why_(std::move(why)) {}
  bool EnterGraphics(std::string& error) override {
    error = why_;
    return false;
  }

 private:
  std::string why_;
};

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The module's entry point, or nullptr with the loader's message.
QuillDexSdlCreateDevice LoadEntryPoint(std::string& error) {
  const std::string path = WindowModulePath(error);
  if (path.empty()) return nullptr;
  // Every symbol bound now: a module that does not fit the program fails here, with the name
  // it lacks, and not in the middle of a session.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    error = "The window module cannot be loaded: ";
    error += why ? why : path;
    return nullptr;
  }
  auto create = reinterpret_cast<QuillDexSdlCreateDevice>(::dlsym(module, sdl::kEntryPointName));
  if (!create) {
    const char* why = ::dlerror();
    error = "The window module is not the suite's: ";
    error += why ? why : path;
    ::dlclose(module);
    return nullptr;
  }
  return create;
}

}  // namespace

std::string WindowModulePath(std::string& error) {
  const std::string directory = ProgramDirectory();
  if (directory.empty()) {
    error = "The window module cannot be found: the program's own file is unknown";
    return "";
  }
  std::string path = dos::FindSuiteLayout(directory).lib_dir;
  path += '/';
  path += sdl::kModuleFileName;
  return path;
}

std::unique_ptr<Device> CreateWindowDevice(std::string_view title,
                                           automation::ScriptReader* script) {
  const std::string name(title);
  if (quilldex_sdl_create_device) {
    return std::unique_ptr<Device>(quilldex_sdl_create_device(name.c_str(), script));
  }
  std::string error;
  const QuillDexSdlCreateDevice create = LoadEntryPoint(error);
  if (!create) return std::make_unique<NoWindowDevice>(std::move(error), script);
  return std::unique_ptr<Device>(create(name.c_str(), script));
}

}  // namespace video
