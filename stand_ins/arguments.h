// Command-line arguments of the stand-in programs that take file names.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace stand_ins {

// A host argument (UTF-8) as a DOS path in the IBM PC set: a host path ("./x", "/tmp/y",
// "~/z") becomes its DOS form, anything else is taken as a DOS path.
std::string DosArgument(const dos::Machine& dos, const std::string& utf8);

// The file name at the end of a DOS path ("MYDB.QDL" of "C:\DB\MYDB.QDL", "X" of "D:X").
std::string_view DosNamePart(std::string_view dos_path);

// A name without an extension gets ".ZIP", as the archivers always did.
std::string WithZipExtension(std::string_view dos_path);

}  // namespace stand_ins
