/*
 * Copies a Database from a backup into a destination directory, either by unpacking an archive or
 * by copying its three files. RunRestore first settles everything that can be refused: both
 * directories, the name, the kind of backup, the archive's entries and the user's consent to
 * overwrite. Only then does it erase leftovers at the destination and start another program to do
 * the writing. That order matters, since a refusal or a cancel must leave the destination
 * untouched.
 */
#include "tools/restore.h"

#include <algorithm>
#include <optional>

#include "config/environment.h"
#include "config/text.h"
#include "platform/console/console.h"
#include "store/journal.h"
#include "store/values.h"
#include "tools/dbas_name.h"
#include "tools/text_screen.h"
#include "tools/zip_names.h"

namespace tools {
namespace {

constexpr const char* kArchiveExtension = ".ZBK";

int RestoreError(std::string_view message) {
  return ErrorReport("QDRESTOR", message, true);
}

// The code is either the error of a program that could not be run or the exit code of one that
// ran; both get the same wording.
int RestoreFailed(int code) {
  std::string message = "Restore failed, DOS error ";
  message += std::to_string(code);
  return RestoreError(message);
}

// A directory can be made current and the present one taken back: 0, else the error number
// (5 or 6 for the first, 7 for the second). The current directory is left as it was.
int CheckDirectory(dos::Machine& dos, const std::string& directory, int error_number) {
  // An empty directory passes, which suits a source given without a path. RunRestore must
  // therefore test for an empty destination itself.
  if (directory.empty()) return 0;
  // Blanks and quotes would split the command lines the directory goes into.
  if (directory.find_first_of(" \"") != std::string::npos) return error_number;
  std::string target = directory;
  // "C:\" has three characters and keeps its backslash, because "C:" alone means the current
  // directory of that drive. "C:\QUILLDEX\" is longer and loses it.
  if (target.size() > 3 && target.back() == '\\') target.pop_back();
  // "A:\BACKUP" gives 'A' and "\BACKUP" gives 0. The directory remembered below is asked for with
  // this drive, so that changing back undoes the change made to the target.
  const char drive = target.size() >= 2 && target[1] == ':' ? target[0] : 0;
  const dos::Result<std::string> here = dos.CurrentDirectory(drive);
  if (!here.ok()) return error_number;
  if (dos.ChangeDirectory(target) != dos::kOk) return error_number;
  // A separate number, because the directory asked about was fine and only the way back failed;
  // the caller has its own message for that.
  if (dos.ChangeDirectory(here.value) != dos::kOk) return 7;
  return 0;
}

// Reads one key and ends the line; upper-cased; 0 when input has ended.
char AskKey(std::string_view question) {
  std::string prompt(kIndent);
  prompt += question;
  console::Write(prompt);
  const std::optional<input::Key> key = console::ReadKey();
  console::WriteLine("");
  // End of input and extended keys such as the arrows give 0, which matches no letter, so both
  // questions take them as a refusal.
  if (!key || key->extended()) return 0;
  const char c = static_cast<char>(key->ch);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The archive holds the Database's three files and nothing else.
bool ArchiveHoldsTheDatabase(dos::Machine& dos, const std::string& archive,
                             const std::string& name) {
  const std::optional<std::vector<std::string>> entries = ZipEntryNames(dos, archive);
  // With exactly three entries and three different expected names, equality of the sorted lists
  // leaves no room for an extra, missing or repeated entry.
  if (!entries || entries->size() != 3) return false;
  std::vector<std::string> expected;
  for (const char* ext : {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
    expected.push_back(name + ext);
  }
  std::vector<std::string> found;
  // The name to match comes from a parameter RunRestore has upper-cased, so "anydbase.qdl" in an
  // archive must be raised to the same case. Any path stored in an entry stays in the string and
  // makes the comparison fail.
  for (const std::string& entry : *entries) found.push_back(config::UpperCase(entry));
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  return found == expected;
}

}  // namespace

const std::vector<std::string_view>& RestoreUsage() {
  static const std::vector<std::string_view> kLines = {
      "",
      "QDRestor -- QuillDex \"Restore Database From Backup\" Program",
      "-----------------------------------------------------------",
      "QDRestor restores backed-up databases, both zipped and uncompressed.",
      "",
      "Uncompressed backups are simple copies, identical to the original",
      "files except for location.  Compressed backups made by QuillDex are",
      "PKZip'd databases with an extension of \".ZBK\" eg. \"A:\\AnyDBase.ZBK\".",
      "If both types exist, you will be given a choice of which to restore.",
      "If the database exists at the specified destination, the program will",
      "ask permission to overwrite.",
      "",
      "Syntax:   QDRestor  <database path+name>  <destination directory>",
      "Example:  QDRestor  A:\\AnyDBase  C:\\QuillDex  <Enter>",
      "Windows Parameter:  A:\\AnyDBase  C:\\QuillDex  <OK>",
      "",
  };
  return kLines;
}

int RunRestore(dos::Machine& dos, const std::vector<std::string>& parameters) {
  const std::string comspec = dos.GetEnv("COMSPEC").value_or("");
  console::ClearScreen();
  if (parameters.size() < 2) {
    Lines(RestoreUsage());
    return kExitDone;
  }

  // The source: its directory (ending in "\") and the Database name.
  std::string source = config::FullPath(dos, config::UpperCase(parameters[0]));
  const std::size_t slash = source.rfind('\\');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  // The search starts at the name, so a dot in a directory survives: "A:\OLD.BAK\ANYDBASE.QDL"
  // becomes "A:\OLD.BAK\ANYDBASE".
  if (const std::size_t dot = source.find('.', name_start); dot != std::string::npos) {
    source.resize(dot);
  }
  const std::string source_dir = source.substr(0, name_start);
  const std::string name = source.substr(name_start);
  if (const int e = CheckDirectory(dos, source_dir, 5); e != 0) {
    return RestoreError(e == 7 ? "Cannot change back to current directory - program halting!"
                               : "Invalid source directory or drive");
  }

  std::string destination = parameters[1];
  if (destination.size() > 3 && destination.back() == '\\') destination.pop_back();
  destination = config::UpperCase(destination);
  // CheckDirectory gives 0 for an empty string, so emptiness is tested here; back() below needs at
  // least one character.
  if (const int e = CheckDirectory(dos, destination, 6); e != 0 || destination.empty()) {
    return RestoreError(e == 7 ? "Cannot change back to current directory - program halting!"
                               : "Invalid destination directory or drive");
  }
  std::string dest_dbas = destination;
  // Only a root such as "C:\" still ends in a backslash here. "C:\QUILLDEX" gets one, so that the
  // name is not glued to the directory.
  if (dest_dbas.back() != '\\') dest_dbas += '\\';
  dest_dbas += name;
  dest_dbas = config::FullPath(dos, dest_dbas);

  // A name that is no Database name is looked up nowhere: there is no such backup.
  if (!DbasNameOf(dos, source)) return RestoreError("Can't find the source database");
  const std::string base = source_dir + name;
  // All three files must be there: a partial set of copies counts as no plain backup.
  const bool plain = dos.Exists(base + store::kLookupExtension) &&
                     dos.Exists(base + store::kIndexExtension) &&
                     dos.Exists(base + store::kDataExtension);
  const bool zipped = dos.Exists(base + kArchiveExtension);
  std::optional<std::string> unzipper;
  if (zipped) {
    // Looked up whenever an archive exists, before the choice is offered. Since use_archive can be
    // true only when zipped is, unzipper holds a path wherever it is used below.
    unzipper = config::FindOnPath(dos, "PKUNZIP.EXE");
    if (!unzipper)
      return RestoreError("Zipped data exists, but can't find PkUnZip.Exe in your PATH");
  }
  if (!plain && !zipped) return RestoreError("Can't find the source database");

  bool use_archive = zipped;
  if (plain && zipped) {
    console::WriteLine("");
    Line("Zipped AND unzipped files both present!");
    const char choice = AskKey("Restore the [Z]ipped data, or the [U]nzipped?  (Z/U) ");
    if (choice != 'Z' && choice != 'U') {
      return RestoreError("You must choose zipped or unzipped: type Z or U");
    }
    use_archive = choice == 'Z';
  }
  // Must come before the erasures and before the unpacker runs, as nothing afterwards looks at
  // what the archive would write.
  if (use_archive && !ArchiveHoldsTheDatabase(dos, base + kArchiveExtension, name)) {
    return RestoreError("The archive holds other files than the database's three");
  }

  // 0 means a free destination and no question, 3 a complete Database, and 1 or 2 one with files
  // missing, which changes the warning.
  int present = 0;
  for (const char* ext : {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
    present += dos.Exists(dest_dbas + ext) ? 1 : 0;
  }
  if (present > 0) {
    std::string warning = present == 3 ? "A " : "A damaged [file missing] ";
    warning += "database of this name exists in destination directory";
    Line(warning);
    console::WriteLine("");
    // Anything but Y cancels, including 0 for ended input, and nothing at the destination has been
    // erased yet.
    if (AskKey("Do you want to complete the Restore operation?  (type Y or N) ") != 'Y') {
      Line("Restore cancelled.");
      return kExitDone;
    }
    Line("Restore underway.");
    console::WriteLine("");
  }
  // The slots named by the hand-off files would belong to the Database replaced.
  dos.Erase(dest_dbas + ".TMP");
  dos.Erase(dest_dbas + ".THL");
  // So would a journal of an operation cut short: rolled back over the restored files it would
  // mix the two.
  dos.Erase(dest_dbas + store::kJournalExtension);

  console::ClearScreen();
  if (use_archive) {
    Lines({"", "", "Decompressing ..........", "", ""});
    // With the example of the usage text, the tail is "A:\ANYDBASE.ZBK C:\QUILLDEX".
    std::string tail = base + kArchiveExtension;
    tail += ' ';
    tail += destination;
    const dos::ExecResult run = dos.Run(*unzipper, tail);
    // Two different failures: error says the program could not be run, exit_code is what it
    // reported after running. Both must be looked at before success is announced.
    if (run.error != dos::kOk) return RestoreFailed(run.error);
    if (run.exit_code != 0) return RestoreFailed(run.exit_code);
  } else {
    console::GotoRow(kMessageRow);
    Lines({"Copying ..........", "", ""});
    for (const char* ext :
         {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
      // "/C" makes the command interpreter carry out this one command and end. A failure ends the
      // loop, and the files copied before it stay at the destination.
      std::string tail = "/C copy ";
      tail += base;
      tail += ext;
      tail += ' ';
      tail += dest_dbas;
      tail += ext;
      const dos::ExecResult run = dos.Run(comspec, tail);
      if (run.error != dos::kOk) return RestoreFailed(run.error);
      if (run.exit_code != 0) return RestoreFailed(run.exit_code);
    }
  }
  Lines({"", "Restore completed.", "", ""});
  return kExitDone;
}

}  // namespace tools
