// Minimal stand-ins for the MAIN screen's record panel, so that the shell's tests run the
// command loop without the real MAIN screen: the panel shows the Topic and Key of the current
// item, Add stores a blank record, Del deletes the shown one, the arrows step through the
// ItemList.
#pragma once

#include "tests/shell/fake_screens.h"

namespace shelltest {

void InstallStandInHooks(TestHooks& hooks);

}  // namespace shelltest
