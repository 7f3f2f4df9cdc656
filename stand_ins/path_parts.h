// The parts of a DOS path as written, without touching the machine: the directory part
// ("C:\X\" of "C:\X\*.QDL", "D:" of "D:A", "" of "A"), the name after it, and a name put into
// a directory.
#pragma once

#include <string>
#include <string_view>

namespace stand_ins {

std::string_view DirectoryPart(std::string_view dos_path);
std::string_view NamePart(std::string_view dos_path);
// directory + name, with a '\' between them unless the directory is empty or already ends in
// '\' or ':' ("C:\BACK" + "A" = "C:\BACK\A", "D:" + "A" = "D:A").
std::string InDirectory(std::string_view directory, std::string_view name);

}  // namespace stand_ins
