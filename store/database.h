// The store state of the open Database and the operations that open, claim, close it and
// move single records between its files and memory.
//
// The look-up table lives in memory while the Database is open and reaches the LookupFile
// at open, create and close and at every commit of an atomic group (store/journal.h);
// IndexEntries and DataRecords are read from and written to the files one at a time, except
// that inside a group its writes are kept in memory, where its reads find them, until the
// group commits. Every failing file operation goes to the
// FailureReporter with its operation number (store/operations.h). After a fatal report, or
// a report of corruption, the Database is `halted`: every later call returns false at once,
// so that nothing is done with half-known state even if the reporter returned.
//
// A slot taken from a file or a list is checked before it is used: reads accept slots 0 to
// SlotCount - 1, writes 0 to SlotCount (SlotCount appends). Anything else is reported as
// corruption, never turned into a position in a file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "store/data_record.h"
#include "store/index_entry.h"
#include "store/lookup_table.h"
#include "store/reporting.h"

namespace store {

// One record: its IndexEntry and its DataRecord.
struct Record {
  IndexEntry index;
  DataRecord data;
  bool operator==(const Record&) const = default;
};

// A blank record as the editor starts one: status ' ', empty texts padded with spaces,
// no date, no joins, no links.
Record BlankRecord();

// Every text of a record cut back to its capacity, so that a damaged length byte read from a
// file is never written back.
void ClampTexts(Record& record);
void ClampTexts(DataRecord& data);

struct JournalState;  // store/journal.cpp

struct Database {
  dos::Machine* dos = nullptr;
  FailureReporter* reporter = nullptr;

  // DBasName: directory (drive and directory, ending in '\' unless empty) and name (at most
  // 8 characters, no extension).
  std::string directory;
  std::string name;
  // The last Database opened successfully; previous_directory is empty when there is none.
  std::string previous_directory;
  std::string previous_name;

  dos::File index_file;  // record size 58, open from open to close
  dos::File data_file;   // record size 454, open from open to close
  LookupTable lookup;    // the true look-up table while open

  Record current;  // CurrentRecord: the record the MAIN screen shows and edits

  int slot_count = 0;         // SlotCount: DataFile size in records
  bool modified = false;      // Modified: set by every add, change and delete
  bool in_use_found = false;  // the last claim met a Database a running program has claimed
  bool lookup_damaged = false;
  bool claim_taken_over = false;  // the last claim took over one left by a program that crashed

  // InUse alone cannot tell a running program's claim from one a crashed program left behind.
  // The claim is therefore also a lock on the LookupFile, held from the claim to the close
  // (and by the kernel only as long as this process lives).
  dos::FileLock claim_lock;
  // Held around opening, creating, claiming, closing and erasing, so that no other program
  // sees a Database of this directory half made or half erased. Re-entrant through the depth.
  dos::FileLock directory_guard;
  int guard_depth = 0;

  bool open = false;     // IndexFile and DataFile are open
  bool created = false;  // the last OpenFiles made the files anew (a new, already claimed Database)
  bool halted = false;   // a fatal failure was reported; nothing more is done
  bool journal_rolled_back = false;  // the last claim undid an operation a crash cut short

  // The rollback journal of the group of writes under way (store/journal.h).
  std::shared_ptr<JournalState> journal;
};

// --- names ----------------------------------------------------------------------------------
// Sets DBasName from a directory ("C:\DATA\", '\' added when missing) and a name.
void SetDatabaseName(Database& db, std::string_view directory, std::string_view name);
// Splits a full DBasName ("C:\DATA\MYDB") into directory and name.
void SetDatabasePath(Database& db, std::string_view dbas_name);
// directory + name + extension, e.g. DatabaseFile(db, ".QDL") = "C:\DATA\MYDB.QDL". Also the
// other files that share DBasName (".LST", ".ZBK", ".ZIP", ".QD$", ".TMP", ".THL").
std::string DatabaseFile(const Database& db, std::string_view extension);
// name + extension alone (at most 12 characters), as error reports name the file.
std::string DatabaseFileName(const Database& db, std::string_view extension);

// --- open, claim, close ---------------------------------------------------------------------
// Opens the Database named by DBasName with the fallback to the previous Database (or
// "QUILLDEX" in the same directory). True: open and claimed, SlotCount taken. False: the
// program must end now (No or Cancel in the dialog, or a fatal failure was reported). The
// Modified flag is left alone: the caller clears it when it opens a different Database.
// A Database still open is closed first.
bool OpenDatabase(Database& db, OpenFailureDialog& dialog);
// Locks and reads the LookupFile, checks it and sets InUse. A Database whose lock another
// program holds is in use (db.in_use_found; the caller decides) and is neither read nor
// written. A LookupFile that says InUse while nobody holds its lock was left so by a program
// that ended abnormally: the claim takes it over (db.claim_taken_over). False after a fatal
// report or corruption.
bool ClaimDatabase(Database& db);
// Opens (or, when the DataFile does not exist, creates) the IndexFile and DataFile and checks
// that they hold the same number of whole records, at most 32,000; SlotCount is taken. A
// created Database has InUse 32766 on disk already (db.created).
bool OpenFiles(Database& db);
// Closes the files, writes the look-up table with InUse 32767 and, when no live record is
// left, erases the three files; then lets go of the claim. A closed Database is left alone.
bool CloseDatabase(Database& db);
// Writes the in-memory look-up table as the whole LookupFile.
bool WriteLookup(Database& db);
// OpenFiles then ClaimDatabase: opens the closed Database again, as after a backup. When
// OpenFiles had to create it (an empty Database is erased by its close), the Database is
// this program's already. db.in_use_found is set when another program claimed it in between.
bool ReopenDatabase(Database& db);
// The save command: what CloseDatabase then ReopenDatabase leave, which brings the LookupFile on
// disk up to date (or erases an empty Database and creates it anew, claimed). A Database with
// live records whose claim this program holds keeps the claim and its open files throughout:
// the LookupFile is written over once and the lengths of the files checked again.
bool SaveDatabase(Database& db);
// SlotCount := the DataFile's size in records.
bool TakeSlotCount(Database& db);

// LiveCount: SlotCount minus FreeCount (32767 counted as 0).
int LiveCount(const Database& db);

// --- record transfer ------------------------------------------------------------------------
bool ReadIndexEntry(Database& db, int slot, IndexEntry& entry);
bool WriteIndexEntry(Database& db, int slot, const IndexEntry& entry);
bool ReadDataRecord(Database& db, int slot, DataRecord& record);
// Writing at slot SlotCount appends a record and raises SlotCount.
bool WriteDataRecord(Database& db, int slot, const DataRecord& record);
// Both halves of a record.
bool ReadRecord(Database& db, int slot, Record& record);
bool WriteRecord(Database& db, int slot, const Record& record);

// --- used by the chain operations -----------------------------------------------------------
// Reports a file failure; false unless the operation continues.
bool ReportFailure(Database& db, int operation, dos::Error error);
// Reports corruption and halts the Database; always false.
bool ReportCorrupt(Database& db);
// True when slot may be read (0 <= slot < SlotCount).
bool IsStoredSlot(const Database& db, int slot);
// True when the Database is open and not halted.
bool IsUsable(const Database& db);

}  // namespace store
