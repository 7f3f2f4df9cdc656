// The archivers: `pkzip ARCHIVE FILE...` stores the files under their own names (no
// directories) in a new ZIP archive that replaces any old one; `pkunzip ARCHIVE [DESTDIR]`
// writes every file of an archive into the directory (default: the current one), replacing
// files of the same name. Both take DOS or host paths, names as written (no extension is
// added), and print a line per file. They have no options: an argument beginning with '-' gets
// the usage text.
//
// Exit codes: 0 done, 1 usage, 2 an input file or the archive is missing, 3 the archive is
// damaged (or an entry cannot be a file name), 4 a file or the archive cannot be written.
// pkzip checks every input before it writes anything, so a failed run leaves an old archive
// as it was. pkunzip never writes outside the directory: an entry's directories are dropped.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace stand_ins {

// arguments: the host arguments after the program name, UTF-8 as they arrive.
int PkzipMain(dos::Machine& dos, const std::vector<std::string>& arguments);
int PkunzipMain(dos::Machine& dos, const std::vector<std::string>& arguments);

}  // namespace stand_ins
