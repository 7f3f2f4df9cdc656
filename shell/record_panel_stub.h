// Minimal stand-ins for the MAIN screen's record panel, so that QDMain runs before the record
// panel and its editor are built: the panel shows the Topic and Key of the current item, Add
// stores a blank record, Del deletes the shown one, the arrows step through the ItemList.
// The MAIN screen replaces every one of these hooks with its own.
#pragma once

namespace shell {

struct App;

void InstallStandInHooks(App& app);

}  // namespace shell
