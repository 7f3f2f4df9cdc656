// The LIST screen's "Compile PickLists" box: Key, Topic, Both and Global each compile that
// kind's PickList (retrieval/pick_list.h) under a progress box that a key or click stops; the
// box stays for further compiles until "Cancel", or until a compile reported a PickList failure.
#pragma once

#include "session/session.h"

namespace retrieval {

// Holds the program until the box closes. The caller redraws the LIST screen whole afterwards;
// the Database and the ItemList are as they were.
void RunCompilePickLists(session::Session& s);

}  // namespace retrieval
