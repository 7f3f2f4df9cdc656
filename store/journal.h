// The rollback journal that makes each operation on a Database atomic and durable.
//
// A group is one operation (an add, a change, a delete, a join) or, in a bulk command, a run
// of operations committed together. While a group runs, its record writes stay in memory (the
// group's own reads see them) and nothing reaches the files. At the commit the journal
// DBASNAME.QDJ beside the Database receives the old lengths of the IndexFile and the
// DataFile, the old bytes of the LookupFile and the before-image of every record the group
// writes over, and is put on the disk; then the records are written and both files put on the
// disk, the look-up table is written over the LookupFile in place and put on the disk, and
// the journal is erased. A group therefore costs the disk four flushes however many records
// it writes (three when it writes only one of the two files). A program stopped at any moment
// leaves either a journal that undoes the whole group or none, and every program that opens
// the Database rolls a leftover journal back (RollBackJournal) before it reads anything else.
// The three files keep their layouts; the journal is the only file added, and only during a
// commit.
//
// Writes made outside any group go to the files directly, as they always did.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "store/database.h"

namespace store {

inline constexpr const char* kJournalExtension = ".QDJ";
// An undo point's journal while it is written, before it takes the journal's name.
inline constexpr const char* kUndoJournalExtension = ".QDU";

// Which file a record write goes to.
enum class JournalledFile { kIndex, kData };

// One group for as long as it lives. A group opened while another is open joins it: only the
// outermost commits, so that a bulk command's loop can hold a group across many operations.
class AtomicGroup {
 public:
  explicit AtomicGroup(Database& db);
  // The outermost group commits. A halted Database, or a program ending by an exception
  // thrown through the group (a fatal report), drops what the group kept in memory and keeps
  // a journal a commit left for the next open.
  ~AtomicGroup();
  AtomicGroup(const AtomicGroup&) = delete;
  AtomicGroup& operator=(const AtomicGroup&) = delete;

  // For a bulk loop: counts one operation and commits every `every` of them, keeping the group
  // open. False after a failed commit (reported, the Database halted).
  bool Step(int every = kBulkGroup);
  // Commits what the group has written so far and keeps it open.
  bool Commit();

  static constexpr int kBulkGroup = 100;

 private:
  Database& db_;
  int steps_ = 0;
  int exceptions_ = 0;  // in flight when the group began
};

// Called by the record transfer. Inside a group the write of bytes at slot of file is kept for
// the commit (true); outside one it is the caller's to make (false).
bool KeepForCommit(Database& db, JournalledFile file, int slot, std::span<const uint8_t> bytes);
// A record the group has written and not yet committed, copied into bytes: true. The record
// transfer reads the file only when this gives false.
bool ReadKept(const Database& db, JournalledFile file, int slot, std::span<uint8_t> bytes);
// The records the group has kept for slots first, first + 1, ... laid over bytes, a block of
// whole records read from the file: how a block scan sees the group's own writes.
void OverlayKept(const Database& db, JournalledFile file, int first, std::span<uint8_t> bytes);
// The number of whole records in the file as the group sees it: appends kept for the commit
// count.
dos::Result<uint32_t> RecordsAsWritten(Database& db, JournalledFile file);

// What a leftover journal was found to be.
enum class Rollback {
  kNone,        // no journal
  kRolledBack,  // the files are back as they were before the interrupted group
  kFailed,      // the journal is there but could not be applied (files unreadable, say)
};

// Rolls back the journal of dbas_name (directory and name, no extension), if there is one.
// Only a program that holds the Database's claim lock may call it: a journal is also there
// for a moment during every commit of the program that has the Database open.
Rollback RollBackJournal(dos::Machine& dos, const std::string& dbas_name);
bool JournalExists(dos::Machine& dos, const std::string& dbas_name);

// The state of a Database's three files at one moment, kept to put them back to it later as a
// whole, over any number of groups committed since: a transfer that fails part way leaves its
// target as it was. The before-images are those of the records that existed at the capture and
// that the groups are going to write over; the caller names them at the capture.
struct UndoPoint {
  uint64_t index_bytes = 0;
  uint64_t data_bytes = 0;
  std::vector<uint8_t> lookup;   // the LookupFile's bytes
  std::vector<uint8_t> entries;  // journal entries, in the journal's own format
};
// Captures the files of dbas_name, the DataRecords of data_slots included. False when they
// cannot be read.
bool CaptureUndoPoint(dos::Machine& dos, const std::string& dbas_name,
                      std::span<const int> data_slots, UndoPoint& point);
// Puts the files back as captured: as a journal written whole (as DBASNAME.QDU, then renamed
// to the journal's name) and rolled back, so that a cut after the rename is finished by the
// next open, and one before it leaves the files with the groups committed so far (and a stray
// .QDU, written over next time). A journal an interrupted group left is rolled back first.
// False when it could not be done (the files then hold whole groups).
bool RestoreUndoPoint(dos::Machine& dos, const std::string& dbas_name, const UndoPoint& point);

}  // namespace store
