// The rollback journal that makes each operation on a Database atomic and durable.
//
// A group is one operation (an add, a change, a delete, a join) or, in a bulk command, a run
// of operations committed together. Before the group's first write reaches a record, the
// journal DBASNAME.QDJ beside the Database receives the old lengths of the IndexFile and the
// DataFile, the old bytes of the LookupFile and the record's before-image, and is put on the
// disk; the record is written afterwards. At the commit the IndexFile and DataFile are put on
// the disk, the look-up table is written over the LookupFile in place and put on the disk,
// and the journal is erased. A program stopped at any moment therefore leaves either a
// journal that undoes the whole group or none, and every program that opens the Database
// rolls a leftover journal back (RollBackJournal) before it reads anything else. The three
// files keep their layouts; the journal is the only file added, and only while a group runs.
//
// Writes made outside any group go to the files directly, as they always did.
#pragma once

#include <string>

#include "platform/dos/dos.h"
#include "store/database.h"

namespace store {

inline constexpr const char* kJournalExtension = ".QDJ";

// Which file a record write goes to.
enum class JournalledFile { kIndex, kData };

// One group for as long as it lives. A group opened while another is open joins it: only the
// outermost commits, so that a bulk command's loop can hold a group across many operations.
class AtomicGroup {
 public:
  explicit AtomicGroup(Database& db);
  // The outermost group commits. A halted Database, or a program ending by an exception
  // thrown through the group (a fatal report), keeps its journal for the next open.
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

// Called by the record transfer before it writes slot of file: inside a group the record's
// before-image is journalled and the journal put on the disk first. False after a reported
// failure.
bool JournalBeforeWrite(Database& db, JournalledFile file, int slot);
// Journals the before-image of a record an operation is about to write, without putting the
// journal on the disk yet: an operation names all its records first, so that the journal
// goes to the disk once before its first write. Slots that name no stored record are
// passed over. False after a reported failure.
bool JournalSave(Database& db, JournalledFile file, int slot);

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

}  // namespace store
