/*
 * Clears the in-use mark in the look-up record of one Database. RunReset turns the parameter into
 * a Database name, refuses when the look-up file is absent or a temporary one lies beside it, and
 * then lets ResetFlag read the record and hand it to WriteInUse with kNone. A refusal or failure
 * ends in ResetError, which gives the failing exit code.
 */
#include "tools/reset.h"

#include <optional>

#include "platform/console/console.h"
#include "store/lookup_table.h"
#include "store/values.h"
#include "tools/database_files.h"
#include "tools/dbas_name.h"
#include "tools/text_screen.h"

namespace tools {
namespace {

// The number indexes kMessages without a check, so callers must keep to 0 to 2, and the messages
// must keep their order.
int ResetError(int number) {
  static constexpr std::string_view kMessages[] = {
      "Name conflict - tempfile <DBasName>.TFL already exists",
      "Database not found, file missing, or sharing violation",
      "Some Read/Write problem with <DBasName>.QDL",
  };
  return ErrorReport("QDRESET", kMessages[number], true);
}

// The flag is written whatever it was: resetting a Database not in use changes nothing.
dos::Error ResetFlag(dos::Machine& dos, const std::string& dbas) {
  dos::File file;
  const std::string path = dbas + store::kLookupExtension;
  if (dos::Error e = file.Open(dos, path, store::kLookupBytes); e != dos::kOk) return e;
  std::vector<uint8_t> record(store::kLookupBytes);
  if (dos::Error e = file.Read(record); e != dos::kOk) return e;
  // Closed first, because WriteInUse is given the Database name and not this open file.
  file.Close();
  return WriteInUse(dos, dbas, record, store::kNone);
}

}  // namespace

const std::vector<std::string_view>& ResetUsage() {
  static const std::vector<std::string_view> kLines = {
      "",
      "QDReset -- QuillDex Database Reset Program",
      "------------------------------------------",
      "QDReset forcibly resets the \"In Use\" flag in QuillDex databases.",
      "",
      "The \"In Use\" flag is normally OFF except when databases are",
      "actually open.  It remains ON only if QuillDex has been terminated",
      "abnormally.  ON may or may not mean the database is corrupt.",
      "If no changes were made in the affected session, you can safely run",
      "QDReset and continue.  Otherwise, it depends on whether all changes",
      "were physically written to disk before QuillDex was \"crashed\".",
      "QDTrim should be a last resort, if QuillDex is denying access on",
      "these grounds and you have no safe backup to revert to.",
      "",
      "Resetting a healthy database (one with a flag that is already OFF)",
      "has no effect.",
      "",
      "Syntax:    QDReset  <database path+name>  <Enter>",
      "Example:   QDReset  C:\\QuillDex\\AnyDBase  <Enter>",
      "Windows Parameter:  C:\\QuillDex\\AnyDBase  <OK>",
      "",
  };
  return kLines;
}

int RunReset(dos::Machine& dos, const std::vector<std::string>& parameters) {
  console::ClearScreen();
  if (parameters.empty()) {
    Lines(ResetUsage());
    return kExitDone;
  }
  const std::optional<std::string> dbas = DbasNameOf(dos, parameters[0]);
  // The test of dbas must stay on the left: *dbas may be read only when the parameter gave a name.
  if (!dbas || !dos.Exists(*dbas + store::kLookupExtension)) return ResetError(1);
  // A QDTrim that failed halfway through its replacement leaves the .TFL beside a LookupFile still
  // marked in use. Clearing the mark then would let a mixture of old and new files pass for a
  // sound Database, so this test comes before ResetFlag.
  if (dos.Exists(*dbas + kTempLookupExtension)) return ResetError(0);
  if (ResetFlag(dos, *dbas) != dos::kOk) return ResetError(2);
  console::GotoRow(kMessageRow);
  Lines({"", "Database reset.", "", "If access problems persist, you will need to recover from a",
         "backup.", ""});
  return kExitDone;
}

}  // namespace tools
