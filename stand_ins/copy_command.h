// COPY source [destination]: a file onto a file, into a directory under its own name, or to
// the printer (PRN, PRN:, LPT1, LPT1:). A source with wildcards copies every matching file into
// a directory, or joins them into one file, naming each as it goes. With no destination the
// copy goes into the current directory. Switches (/A, /B, /V) are accepted and ignored; '+'
// is not an operator, and a destination with wildcards is refused. Messages are DOS's; the
// count line ends every run. A copy that fails part way leaves no cut file behind.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"
#include "stand_ins/printer.h"

namespace stand_ins {

struct CopyOutcome {
  int files_copied = 0;
  dos::Error error = dos::kOk;  // the first failure
};

CopyOutcome CopyCommand(dos::Machine& dos, const PrintCommand& print, std::string_view tail);

// The DOS message for an error of a file command ("File not found", "Access denied", ...).
std::string_view FileErrorMessage(dos::Error error);

// Whether a DOS path names a directory (a root, ".", "..", or a listed directory entry).
bool IsDirectory(const dos::Machine& dos, std::string_view dos_path);

}  // namespace stand_ins
