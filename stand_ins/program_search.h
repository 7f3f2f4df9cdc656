// Where a command word names a program: a .COM, .EXE or .BAT file. A bare name is looked for
// in the current directory and then in each directory of the DOS PATH, trying .COM, .EXE and
// .BAT in that order in each directory. An explicit extension tries only that extension (and
// only .COM, .EXE and .BAT run); a name with a drive or directory is looked for only there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace stand_ins {

struct FoundProgram {
  std::string path;  // DOS path, as found ("QDZIPBAK.BAT", "C:\QUILLDEX\PKZIP.EXE")
  bool batch = false;
};

std::optional<FoundProgram> FindProgram(const dos::Machine& dos, std::string_view word);

}  // namespace stand_ins
