// Reading the settings file into the working copy with the main program's own reader, and
// saving it whole: the new file is written beside the old one and renamed over it, so that a
// save cut short leaves the old file as it was.
#pragma once

#include <string>

#include "platform/dos/dos.h"
#include "settings_editor/working_copy.h"

namespace qdini {

struct Loaded {
  bool read_failed = false;  // the file is there but cannot be read
  WorkingCopy copy;          // what the main program would take from it
};
// A missing file is created with the default lines by the reader, as the main program does.
Loaded LoadSettingsFile(dos::Machine& dos, const std::string& ini_path);

// Where a save writes before the rename: beside the file, with the extension "IN$".
std::string SaveWorkFile(const std::string& ini_path);

// Writes the 44 lines. A file that may not be written (read-only) is refused before anything
// is written; any failure leaves the old file whole and erases the work file.
dos::Error SaveSettingsFile(dos::Machine& dos, const std::string& ini_path,
                            const WorkingCopy& copy);

}  // namespace qdini
