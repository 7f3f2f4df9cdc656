// Whole files as byte strings, through the DOS file services. Files are read and written in
// large records, and the tail in ever smaller ones, since a DOS file moves whole records.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace stand_ins {

dos::Result<std::string> ReadWholeFile(dos::Machine& dos, std::string_view dos_path);
// Creates (or replaces) the file with exactly these bytes. They are written under a temporary
// name beside it ("~" and the first 7 characters of its name), and the old file is replaced
// only once they are all there: a write that fails (a full disk) leaves the old file as it was
// and no cut file behind. A file that may not be written (read-only, a directory, no such
// path) is left alone.
dos::Error WriteWholeFile(dos::Machine& dos, std::string_view dos_path, std::string_view bytes);

}  // namespace stand_ins
