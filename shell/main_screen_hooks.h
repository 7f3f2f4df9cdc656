// Plugs the MAIN screen (library mainscreen: the record panel, joins, record editor and
// program box) into the shell's hooks.
#pragma once

namespace shell {

struct App;

void InstallMainScreenHooks(App& app);

}  // namespace shell
