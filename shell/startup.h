// QDMain's start-up, in this order: the memory blocks and the start directory; the built-in
// defaults and the outside programs; the command line (and the refusal without the
// launcher's "L@" mark); the settings; the check of DBasName; the screens and graphics; the
// state of the previous run taken back from the hand-off files; the Database opened and
// claimed; the first screen (Autoget, a record range or every record); the command loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/video/device.h"

namespace shell {

struct App;

using DeviceFactory = std::function<std::unique_ptr<video::Device>()>;
// Plugs the screens and commands of the other parts into app.hooks.
using HookInstaller = std::function<void(App&)>;

inline constexpr std::string_view kInvalidDatabaseName =
    "Invalid drive, path, or filename - Cannot open database";

// Steps 1 to 13 of the start-up. Gives an exit code when the program ends before anything is
// drawn (0 without the launcher's mark or with a bad DBasName, 1 when graphics cannot be
// started); nullopt when the first screen is up and the command loop may start. Later ends
// unwind as Termination.
std::optional<int> StartUp(App& app, const std::vector<std::string>& params,
                           const DeviceFactory& make_device);

// OpenDatabase with the open-failure dialog; No or Cancel there (or a fatal failure) ends the
// program without closing anything (Terminate). Used at start-up and by the File menu.
void OpenDatabaseOrEnd(App& app);

// Autoget at start-up and after another Database is opened: "Autogetting.........", today's
// records (else the previous ItemList, else every live record), then the first screen.
void Autoget(App& app);
// The LIST screen when the ItemList is not empty, else the MAIN screen.
void ShowFirstScreen(App& app);

// The whole program: start-up, then the command loop until the program ends. Catches the
// Termination unwind (the only place besides tests that does) and gives the exit code.
int RunQdMain(dos::Machine& dos, const std::vector<std::string>& params,
              const DeviceFactory& make_device, const HookInstaller& install_hooks = {});

}  // namespace shell
