// QDRestor SOURCE DESTINATION: brings a Database back from a backup, the compressed archive
// (.ZBK, through PKUnZip) or the plain copies of its three files (three COPY runs of the
// command interpreter), into the destination directory.
//
// The archive's entries are looked at before PKUnZip runs: one that holds anything but the
// three files of the Database (another name, a directory, a "../" path) is refused, so that a
// restore never writes a file the user did not ask for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace tools {

int RunRestore(dos::Machine& dos, const std::vector<std::string>& parameters);
const std::vector<std::string_view>& RestoreUsage();

}  // namespace tools
