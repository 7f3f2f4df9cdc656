// Whole files as byte strings, through the DOS file services. Files are read and written in
// large records, and the tail in ever smaller ones, since a DOS file moves whole records.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace stand_ins {

dos::Result<std::string> ReadWholeFile(dos::Machine& dos, std::string_view dos_path);
// Creates (or replaces) the file with exactly these bytes. When writing fails once the file
// has been created, the cut file is erased, so that no part of a copy poses as the whole; a
// file that could not be created at all (read-only, a directory, no such path) is left alone.
dos::Error WriteWholeFile(dos::Machine& dos, std::string_view dos_path, std::string_view bytes);

}  // namespace stand_ins
