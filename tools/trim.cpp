/*
 * Condenses a Database by writing renumbered copies of its files and then putting them in place of
 * the old ones. RunTrim checks names and files, and Condense does the work: lock, journal
 * rollback, reading, checks, claim, rewrite, replacement. The order carries the protection, since
 * nothing is renumbered before the checks pass and no old file is replaced before the rewrite is
 * complete. Progress shows the passes and is driven by the hooks handed to WriteRenumberedFiles.
 */
#include "tools/trim.h"

#include <optional>

#include "platform/console/console.h"
#include "platform/dos/file_lock.h"
#include "store/index_entry.h"
#include "store/journal.h"
#include "store/values.h"
#include "tools/database_files.h"
#include "tools/dbas_name.h"
#include "tools/renumber.h"
#include "tools/rewrite.h"
#include "tools/text_screen.h"

namespace tools {
namespace {

constexpr std::string_view kProgram = "QDTRIM";
constexpr int kCancelRow = 9;
// The count follows the 5 blanks of the indent and the 13 characters of "Pass 1 of 2: ", so it
// starts in column 19, counting from 1. A change to the wording of PassLine or to kIndent must be
// followed here.
constexpr int kCountColumn = 19;

// The number indexes kMessages unchecked, 0 to 8: 2 to 4 are the old files, 5 to 7 the temporary
// ones, both in the order look-up, index, data.
int TrimError(int number) {
  static constexpr std::string_view kMessages[] = {
      "Name conflict - tempfile <DBasName>.TFL, I, or D, already exists",
      "Database not found, file missing, or sharing violation",
      "Some Read/Write problem with <DBasName>.QDL",
      "Some Read/Write problem with <DBasName>.QDI",
      "Some Read/Write problem with <DBasName>.QDD",
      "Some Read/Write problem with temp file <DBasName>.TFL",
      "Some Read/Write problem with temp file <DBasName>.TFI",
      "Some Read/Write problem with temp file <DBasName>.TFD",
      "Renaming condensed files or Deleting old ones",
  };
  return ErrorReport(kProgram, kMessages[number], false);
}

// Unlike TrimError this leaves the screen as it is, so Condense can add a line of detail below the
// message.
int Halt(std::string_view message) {
  console::WriteLine("");
  Line(message);
  return kExitFailed;
}

// The pass is written as one digit, which holds for 1 to 9. PassLine(1, 250) gives "Pass 1 of 2:
// 250 records processed".
std::string PassLine(int pass, long long count) {
  std::string line = "Pass ";
  line += static_cast<char>('0' + pass);
  line += " of 2: ";
  line += RightAligned(count, 5);
  line += " records processed";
  return line;
}

// The pass lines. On a terminal the count is written in place as records go by; in plain
// output each pass gives one line, with its final count, when it ends.
class Progress {
 public:
  explicit Progress(int old_slots)
      : terminal_(console::StdoutIsTerminal()), old_slots_(old_slots) {}

  void StartPass(int pass) {
    // Starting pass 2 closes pass 1. Nothing follows pass 2 in the same way, so the hook for the
    // look-up record must call EndPass itself.
    if (pass_ > 0) EndPass();
    pass_ = pass;
    if (terminal_) {
      if (pass == 1) console::ClearScreen();
      console::GotoRow(kCancelRow);
      Line("(Hit any key to cancel...");
      console::GotoRow(kMessageRow);
      Line(PassLine(pass, 0));
    } else {
      Line("(Hit any key to cancel...");
    }
  }

  // Counts the entries up to and including old slot s as processed.
  void Copied(int old_slot) {
    // Slots count from 0, so old slot 99 makes 100 and refreshes the screen, while slot 100 makes
    // 101 and does not.
    processed_ = old_slot + 1;
    if (terminal_ && (processed_ % 100 == 0)) Show();
  }

  void EndPass() {
    // Deleted slots at the end of the file are not copied, so the last count can fall short; the
    // final figure is set to all old slots.
    processed_ = old_slots_;
    if (terminal_) {
      Show();
    } else {
      Line(PassLine(pass_, processed_));
    }
    pass_ = 0;
  }

 private:
  void Show() {
    // Rewrites just the five-character number; the words around it stay from StartPass.
    console::GotoRowColumn(kMessageRow, kCountColumn);
    console::Write(RightAligned(processed_, 5));
  }
  bool terminal_;
  int old_slots_;
  int pass_ = 0;
  long long processed_ = 0;
};

int Condense(dos::Machine& dos, const std::string& dbas) {
  // The lock is taken before the rollback and the reads, so that a Database locked by another
  // program is neither changed nor read here. A lock violation means in use; other errors count as
  // trouble with the look-up file.
  dos::FileLock claim_lock;
  if (const dos::Error e = claim_lock.TryLockFile(dos, dbas + store::kLookupExtension);
      e == dos::kLockViolation) {
    return Halt("Database seems to be in use - halting.");
  } else if (e != dos::kOk) {
    return TrimError(2);
  }
  // An operation a crash cut short is undone before the files are read.
  if (store::RollBackJournal(dos, dbas) == store::Rollback::kFailed) return TrimError(2);
  DatabaseBytes files;
  if (ReadWholeFile(dos, dbas + store::kLookupExtension, files.lookup) != dos::kOk) {
    return TrimError(2);
  }
  if (ReadWholeFile(dos, dbas + store::kIndexExtension, files.index) != dos::kOk) {
    return TrimError(3);
  }
  if (ReadWholeFile(dos, dbas + store::kDataExtension, files.data) != dos::kOk) {
    return TrimError(4);
  }
  if (LookupSaysInUse(files.lookup)) return Halt("Database seems to be in use - halting.");
  // Sizes are compared before the contents, because the rewrite cuts these bytes into whole
  // entries and records.
  if (!SizesAgree(files)) return Halt("Database corrupt (file sizes incorrect) - halting.");
  // Renumbering a damaged Database would write references that point nowhere.
  if (const std::optional<std::string> damage = FindDamage(files)) {
    Halt("Database corrupt (record links or joins damaged) - halting.");
    Line(*damage);
    return kExitFailed;
  }

  // This marks the Database in the file itself, beyond the lock. If the program dies after this
  // point the mark stays on, and QDReset can clear it.
  if (WriteInUse(dos, dbas, files.lookup, store::kInUse) != dos::kOk) return TrimError(2);
  // From here on every way out but the replacement gives the claim back.
  const auto release = [&]() { return WriteInUse(dos, dbas, files.lookup, store::kNone); };

  // The map needs the live slots and also the total number of index entries, deleted ones
  // included; the total becomes old_slots.
  const SlotMap map(LiveSlots(files),
                    static_cast<int>(files.index.size() / store::kIndexEntryBytes));
  Progress progress(map.old_slots());
  RewriteHooks hooks;
  // Passes 1 and 2 have a counter. Number 3 is the single look-up record, so it ends pass 2 and
  // shows a plain message instead.
  hooks.pass_started = [&](int pass) {
    if (pass <= 2) {
      progress.StartPass(pass);
      return;
    }
    progress.EndPass();
    console::GotoRow(kMessageRow);
    std::string line = "Updating look-up table (file ";
    line += dbas;
    line += ".QDL) ...";
    Line(line);
    console::WriteLine("");
  };
  // Asked between blocks, so a key press takes effect at the next block and not in the middle of
  // one.
  hooks.watch.stop_before_block = [] { return console::KeyPressedDuringWork(); };
  hooks.watch.copied = [&](int old_slot) { progress.Copied(old_slot); };

  const RewriteResult written = WriteRenumberedFiles(dos, dbas, files, map, hooks);
  if (written.kind == RewriteResult::Kind::kStopped) {
    console::ReadKey();
    // Temporary files left behind would make the next RunTrim refuse to start, so they go before
    // the claim is given back. A cancel counts as success in the exit code.
    if (EraseTempFiles(dos, dbas) != dos::kOk) return TrimError(8);
    if (release() != dos::kOk) return TrimError(2);
    console::ClearScreen();
    return kExitDone;
  }
  if (written.kind == RewriteResult::Kind::kTempFailed) {
    // The results of both clean-up calls are ignored on purpose: the user is told of the write
    // failure that led here.
    EraseTempFiles(dos, dbas);
    release();
    // Held as a string_view so that the comparisons below look at the text and not at pointers.
    const std::string_view ext = written.temp_extension;
    return TrimError(ext == kTempLookupExtension ? 5 : ext == kTempIndexExtension ? 6 : 7);
  }

  Line("Deleting old files, replacing with new...");
  int failed_step = 0;
  if (ReplaceDatabaseFiles(dos, dbas, &failed_step) != dos::kOk) {
    if (failed_step == 1) {  // nothing replaced yet: the old Database stands as it was
      EraseTempFiles(dos, dbas);
      release();
    }
    // Otherwise the old LookupFile stays claimed beside the .TFL left over, so that the
    // mixed files are never taken for a sound Database.
    return TrimError(8);
  }
  // The lock is kept until the replacement has succeeded. No release() follows, because the
  // claimed LookupFile has been replaced by the new one.
  claim_lock.Release();

  // With 500 slots of which 80 are deleted, the lines report 500 and 420.
  std::string did = "Database did contain  ";
  did += std::to_string(map.old_slots());
  did += " records";
  std::string now = "Database now contains ";
  now += std::to_string(map.new_slots());
  now += " records";
  Lines({"Database trimmed.", did, now, "", "If greater shrinkage is required, run QuillDex,",
         "delete some more records, and try this program again.", ""});
  return kExitDone;
}

}  // namespace

const std::vector<std::string_view>& TrimUsage() {
  static const std::vector<std::string_view> kLines = {
      "",
      "QDTrim -- QuillDex File Condense Program",
      "----------------------------------------",
      "QDTrim purges deleted records from a specified QuillDex database",
      "resulting in smaller files.  The program makes 2 passes through the",
      "database.  It does NOT recognise zip-compressed databases.",
      "",
      "QDTrim can be used to ensure new records go at the END of databases,",
      "by removing all free space which would otherwise be used first.",
      "",
      "Avoid using on \"active\" databases (open, or in current metabase).",
      "Altered physical file sizes make for bad status information!",
      "",
      "Syntax:     QDTrim  <database path+name>  <Enter>",
      "Example:    QDTrim  C:\\QuillDex\\AnyDBase  <Enter>",
      "Windows Parameter:  C:\\QuillDex\\AnyDBase  <OK>",
      "",
  };
  return kLines;
}

int RunTrim(dos::Machine& dos, const std::vector<std::string>& parameters) {
  console::ClearScreen();
  if (parameters.empty()) {
    Lines(TrimUsage());
    return kExitDone;
  }
  const std::optional<std::string> dbas = DbasNameOf(dos, parameters[0]);
  console::GotoRow(kMessageRow);
  if (!dbas) return TrimError(1);
  for (const char* ext : {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
    if (!dos.Exists(*dbas + ext)) return TrimError(1);
  }
  // Temporary files may be the remains of a replacement that failed partway and may hold part of
  // the new Database, so they are refused and not written over.
  if (AnyTempFileExists(dos, *dbas)) return TrimError(0);
  // Slots change: the list and state handed over by the database program would name others.
  dos.Erase(*dbas + ".TMP");
  dos.Erase(*dbas + ".THL");
  return Condense(dos, *dbas);
}

}  // namespace tools
