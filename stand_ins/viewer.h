// qdview FILE: a text file of the suite shown in the terminal. The file is IBM PC text: it is
// converted to UTF-8, carriage returns are dropped and it ends at the end-of-file mark (^Z).
// On a terminal the text goes to the pager named by $PAGER (default "less"; arguments after
// the name are split at blanks), started directly with the text on its standard input; when
// standard output is not a terminal, a script drives the session (QUILLDEX_SCRIPT_FD), or the
// pager cannot be started, the text is printed.
// Exit codes: 0 shown, 1 usage, 2 the file cannot be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace stand_ins {

// The IBM PC text as it is shown (still in the PC set): no CR, nothing from ^Z on.
std::string ViewableText(std::string_view cp437);

int QdviewMain(dos::Machine& dos, const std::vector<std::string>& arguments);

}  // namespace stand_ins
