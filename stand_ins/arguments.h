// File names on the command lines of the archivers (the arguments themselves are read with
// dos::Machine::DosArgument).
#pragma once

#include <string>
#include <string_view>

namespace stand_ins {

// The file name at the end of a DOS path ("MYDB.QDL" of "C:\DB\MYDB.QDL", "X" of "D:X").
std::string_view DosNamePart(std::string_view dos_path);

// A name without an extension gets ".ZIP", as the archivers always did.
std::string WithZipExtension(std::string_view dos_path);

}  // namespace stand_ins
