// Adding, changing and deleting records of the open Database while keeping its structures
// true: every live record on the date chain of its day and month (a doubly linked list
// through Next and Prev, head and tail in the look-up table), every deleted slot on the free
// list (through Next from FreeHead, most recently deleted first), the counters current and
// the Joins mutual.
//
// Each operation touches a fixed, small number of records and never walks a chain:
//   add:            at most 2 reads, 3 writes
//   change of date: at most 4 reads, 5 writes (same date: 1 read, 2 writes)
//   delete:         2 reads + 1 read and 1 write per join + at most 2 reads and 2 writes for
//                   the chain neighbours + 2 writes
// The writes reach the disk in the documented order. All the reads an operation needs are
// checked (a slot out of range, a neighbour that does not point back, a reused slot that is
// not deleted) before its first write where the order of the reads allows it; damage found
// is reported as corruption.
#pragma once

#include <functional>
#include <optional>

#include "store/database.h"
#include "store/slot_list.h"

namespace store {

// False only when the DataFile holds 32,000 records or more and no slot is free.
bool CanAdd(const Database& db);

// Stores record (Joins set by the caller) as a new record: into the most recently freed slot,
// or at the end of the files. The record gets what storing gives it (Status 'E' in both halves,
// AddOrder, Next and Prev). Appends the slot to the list and makes it current; a list already
// holding 32,000 items is left as it is (the record is stored all the same). Gives the new
// slot; none when the add failed or CanAdd is false.
std::optional<int> AddRecord(Database& db, Record& record, SlotList& list);

// Stores record (with the Next and Prev it was read with) over the record of slot, moving it
// to the tail of another date chain when its day or month changed; record gets its new links.
bool ModifyRecord(Database& db, int slot, Record& record);

// Deletes the record at the list's current position and removes its slot from the list.
// False when the list is empty or the delete failed.
bool DeleteRecord(Database& db, SlotList& list);
// The same without touching any list (the list's owner removes the slot itself). A slot
// already deleted is left as it is (true, nothing written), so that it never goes onto the
// free list twice.
bool DeleteRecordAt(Database& db, int slot);

// Takes slot off chain, using the Next and Prev of its record as read.
bool Unlink(Database& db, int slot, const DataRecord& record, int chain);
// Puts record, stored at slot, at the tail of the chain of its day and month and writes it.
bool LinkAtTail(Database& db, int slot, Record& record);

// Visits the slots of chain from ChainHead to ChainTail, in the order they joined it. The
// visitor gets each slot with its DataRecord (already read) and returns false to stop. A link
// out of range or a loop is reported as corruption. False when the walk failed.
using ChainVisitor = std::function<bool(int slot, const DataRecord& record)>;
bool WalkChain(Database& db, int chain, const ChainVisitor& visit);

}  // namespace store
