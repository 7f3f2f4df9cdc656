/*
 * Works out from the command's parameters which QUILLDEX.INI to edit. Without parameters it is the
 * one that goes with the QDMain.Exe found on the path; "?" prints the help; otherwise the first
 * parameter is a directory, which is made current and then read back to build the file's path. The
 * drive and directory stay changed afterwards. Help and failures have already printed their text
 * when they return an empty CommandLine, while the successful ways out set run.
 */
#include "settings_editor/command_line.h"

#include "config/environment.h"
#include "config/settings.h"
#include "platform/console/console.h"

namespace qdini {

// The size is written out: a line added without raising it will not compile, and a line removed
// leaves an empty one printed at the end.
const std::array<std::string_view, 23> kHelpText{
    "",
    "     QDIni -- QuillDex Initialisation File (QUILLDEX.INI) Update Program",
    "     -------------------------------------------------------------------",
    "     QDIni provides an easy way to change settings in QuillDex's",
    "     initialisation file(s), QUILLDEX.INI.  They can also be changed",
    "     directly in any text editor (but NOT word processor).  The format is",
    "     virtually the same as any Windows INI file.",
    "",
    "     QUILLDEX.INI is created automatically by QDIni, QDPA, and QuillDex",
    "     itself, if it does not already exist.  These programs expect to find",
    "     it in the same directory as QDMain.Exe, the main QuillDex program.",
    "     You can have any number of different INI files, but only this one is",
    "     used.  To update this standard file, just run QDIni.  (If QDMain.Exe",
    "     is not in your Path you might want to change directory first!)",
    "",
    "     Alternatively, or to create another, specify a directory as shown.",
    "     ",
    "     There are 5 groups of settings: General (the most important), Sound,",
    "     Colors, Field Names, and Personal Assistant (settings for QDPA.Exe).",
    "",
    "     Syntax:     QDIni  <Enter>",
    "     or:         QDIni  <drive:\\directory>  <Enter>",
    "     Example:    QDIni  C:\\QuillDex         <Enter>"};

namespace {

// Returns the same empty result as the help does, so the caller learns that there is nothing to
// run but not why.
CommandLine Failure(std::string_view text) {
  console::WriteLine("");
  console::WriteLine(text);
  return {};
}

}  // namespace

CommandLine ReadCommandLine(dos::Machine& dos, const std::vector<std::string>& params) {
  if (params.empty()) {
    const std::optional<std::string> qdmain = config::FindOnPath(dos, "QDMain.Exe");
    if (!qdmain) return Failure(kCannotLocateQdMain);
    return {.run = true, .ini_path = config::SettingsFileName(*qdmain)};
  }
  if (params[0] == "?") {
    console::ClearScreen();
    for (std::string_view line : kHelpText) console::WriteLine(line);
    return {};
  }
  const std::string& directory = params[0];
  const bool with_drive = directory.size() >= 2 && directory[1] == ':';
  // The drive goes first because in DOS changing the directory on another drive does not make that
  // drive current, and CurrentDirectory would then name the old one.
  if (with_drive && dos.SetCurrentDrive(directory[0]) != dos::kOk) {
    return Failure(kCannotChangeDirectory);
  }
  // A bare drive such as "C:" skips this step and takes the directory already current there;
  // "C:\QuillDex" or a name without a drive goes through it.
  if (directory.size() > 2 || !with_drive) {
    if (dos.ChangeDirectory(directory) != dos::kOk) return Failure(kCannotChangeDirectory);
  }
  // The directory as it now is, so that a relative one names the same place from here.
  const dos::Result<std::string> here = dos.CurrentDirectory();
  if (!here.ok()) return Failure(kCannotChangeDirectory);
  std::string path = here.value;
  // A root such as "C:\" already ends in a backslash, other directories do not; the test avoids
  // doubling it.
  if (path.empty() || path.back() != '\\') path += '\\';
  path += "QUILLDEX.INI";
  return {.run = true, .ini_path = path};
}

}  // namespace qdini
