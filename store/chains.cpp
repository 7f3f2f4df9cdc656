#include "store/chains.h"

#include <algorithm>

#include "store/day_of_year.h"
#include "store/journal.h"
#include "store/operations.h"

namespace store {

namespace {

// A link read from a file or the look-up table that may be followed from slot `self`:
// none, or another stored slot.
bool IsLinkOk(const Database& db, int link, int self) {
  return link == kNone || (IsStoredSlot(db, link) && link != self);
}

// Head and tail of a chain are both none or both stored slots.
bool ChainEndsOk(const Database& db, int chain) {
  const int head = db.lookup.chain_head[chain];
  const int tail = db.lookup.chain_tail[chain];
  if (head == kNone || tail == kNone) return head == tail;
  return IsStoredSlot(db, head) && IsStoredSlot(db, tail);
}

// What can be checked of a record's place on chain without reading a file: its Next and Prev
// are none or other stored slots, not both the same slot, and it is the head when it has no
// Prev and the tail when it has no Next.
bool PlaceOnChainOk(const Database& db, const DataRecord& record, int slot, int chain) {
  const int next = record.next;
  const int prev = record.prev;
  if (!IsLinkOk(db, next, slot) || !IsLinkOk(db, prev, slot) || (next != kNone && next == prev)) {
    return false;
  }
  return (prev != kNone || db.lookup.chain_head[chain] == slot) &&
         (next != kNone || db.lookup.chain_tail[chain] == slot);
}

// FreeCount lowered by one, 32767 instead of 0.
int16_t OneFreeSlotLess(int16_t free_count) {
  if (free_count == kNone || free_count < 2) return kNone;
  return static_cast<int16_t>(free_count - 1);
}

int16_t OneFreeSlotMore(int16_t free_count) {
  if (free_count == kNone) return 1;
  return static_cast<int16_t>(free_count + 1);
}

int32_t NextAddOrder(int32_t add_counter) {
  return static_cast<int32_t>(static_cast<uint32_t>(add_counter) + 1u);
}

}  // namespace

bool CanAdd(const Database& db) {
  return !(db.slot_count >= kMaxSlots && db.lookup.free_head == kNone);
}

static std::optional<int> AddRecordUngrouped(Database& db, Record& current, SlotList& list) {
  if (!IsUsable(db) || !CanAdd(db)) return std::nullopt;
  const int chain = ChainOfDate(current.index.month, current.index.day);
  if (chain < 0) {
    ReportCorrupt(db);
    return std::nullopt;
  }
  db.modified = true;
  current.index.status = kStatusLive;
  current.data.status = kStatusLive;
  current.data.next = kNone;
  LookupTable& table = db.lookup;

  // The slot: the most recently freed one, else the end of the files.
  DataRecord neighbour;
  int slot = 0;
  int16_t free_after = table.free_head;
  if (table.free_head == kNone) {
    const dos::Result<uint32_t> records = RecordsAsWritten(db, JournalledFile::kData);
    if (!records.ok()) {
      ReportFailure(db, op::kReadDataFile, records.error);
      return std::nullopt;
    }
    // The files only ever grow through this store, so any other size means damage.
    if (records.value != static_cast<uint32_t>(db.slot_count)) {
      ReportCorrupt(db);
      return std::nullopt;
    }
    slot = db.slot_count;
  } else {
    slot = table.free_head;
    if (!IsStoredSlot(db, slot)) {
      ReportCorrupt(db);
      return std::nullopt;
    }
    if (!ReadDataRecord(db, slot, neighbour)) return std::nullopt;
    free_after = neighbour.next;
    if (neighbour.status != kStatusDeleted || !IsLinkOk(db, free_after, slot)) {
      ReportCorrupt(db);
      return std::nullopt;
    }
  }

  // The record goes to the tail of its chain; the old tail must really be one.
  const int tail = table.chain_tail[chain];
  if (!ChainEndsOk(db, chain) || tail == slot) {
    ReportCorrupt(db);
    return std::nullopt;
  }
  if (tail != kNone) {
    if (!ReadDataRecord(db, tail, neighbour)) return std::nullopt;
    if (neighbour.next != kNone || neighbour.status != kStatusLive) {
      ReportCorrupt(db);
      return std::nullopt;
    }
  }

  if (table.free_head != kNone) {
    table.free_head = free_after;
    table.free_count = OneFreeSlotLess(table.free_count);
  }
  table.chain_tail[chain] = static_cast<int16_t>(slot);
  if (table.chain_head[chain] == kNone) table.chain_head[chain] = static_cast<int16_t>(slot);
  table.add_counter = NextAddOrder(table.add_counter);
  current.index.add_order = table.add_counter;
  current.data.prev = static_cast<int16_t>(tail);

  if (!WriteRecord(db, slot, current)) return std::nullopt;
  if (tail != kNone) {
    neighbour.next = static_cast<int16_t>(slot);
    if (!WriteDataRecord(db, tail, neighbour)) return std::nullopt;
  }
  list.AppendAndMakeCurrent(static_cast<int16_t>(slot));
  return slot;
}

static bool ModifyRecordUngrouped(Database& db, int slot, Record& current) {
  if (!IsUsable(db)) return false;
  const int new_chain = ChainOfDate(current.index.month, current.index.day);
  if (!IsStoredSlot(db, slot) || new_chain < 0) return ReportCorrupt(db);
  db.modified = true;
  current.index.status = kStatusLive;
  current.data.status = kStatusLive;

  IndexEntry stored;
  if (!ReadIndexEntry(db, slot, stored)) return false;
  // A deleted slot is on the free list; storing a record over it would put it on two lists.
  if (stored.status != kStatusLive) return ReportCorrupt(db);
  if (stored.day == current.index.day && stored.month == current.index.month) {
    return WriteRecord(db, slot, current);
  }
  const int old_chain = ChainOfDate(stored.month, stored.day);
  // Damage that shows without reading is found before the first write.
  if (old_chain < 0 || !PlaceOnChainOk(db, current.data, slot, old_chain) ||
      !ChainEndsOk(db, new_chain)) {
    return ReportCorrupt(db);
  }
  return Unlink(db, slot, current.data, old_chain) && LinkAtTail(db, slot, current);
}

bool Unlink(Database& db, int slot, const DataRecord& record, int chain) {
  if (!IsUsable(db)) return false;
  if (!IsStoredSlot(db, slot) || !IsChain(chain)) return ReportCorrupt(db);
  // The record must be where its links say, and each neighbour must point back at it.
  if (!PlaceOnChainOk(db, record, slot, chain)) return ReportCorrupt(db);
  LookupTable& table = db.lookup;
  const int next = record.next;
  const int prev = record.prev;
  DataRecord prev_record;
  DataRecord next_record;
  if (prev != kNone) {
    if (!ReadDataRecord(db, prev, prev_record)) return false;
    if (prev_record.next != slot) return ReportCorrupt(db);
  }
  if (next != kNone) {
    if (!ReadDataRecord(db, next, next_record)) return false;
    if (next_record.prev != slot) return ReportCorrupt(db);
  }

  if (prev == kNone) {
    table.chain_head[chain] = static_cast<int16_t>(next);
    if (next == kNone) table.chain_tail[chain] = kNone;
  } else {
    prev_record.next = static_cast<int16_t>(next);
    if (!WriteDataRecord(db, prev, prev_record)) return false;
    if (next == kNone) table.chain_tail[chain] = static_cast<int16_t>(prev);
  }
  if (next != kNone) {
    next_record.prev = static_cast<int16_t>(prev);
    if (!WriteDataRecord(db, next, next_record)) return false;
  }
  return true;
}

bool LinkAtTail(Database& db, int slot, Record& current) {
  if (!IsUsable(db)) return false;
  const int chain = ChainOfDate(current.index.month, current.index.day);
  if (!IsStoredSlot(db, slot) || chain < 0 || !ChainEndsOk(db, chain)) return ReportCorrupt(db);
  LookupTable& table = db.lookup;
  const int tail = table.chain_tail[chain];
  if (tail == slot) return ReportCorrupt(db);
  DataRecord tail_record;
  if (tail != kNone) {
    if (!ReadDataRecord(db, tail, tail_record)) return false;
    if (tail_record.next != kNone || tail_record.status != kStatusLive) {
      return ReportCorrupt(db);
    }
  }

  current.data.next = kNone;
  current.data.prev = static_cast<int16_t>(tail);
  table.chain_tail[chain] = static_cast<int16_t>(slot);
  if (table.chain_head[chain] == kNone) table.chain_head[chain] = static_cast<int16_t>(slot);
  if (!WriteRecord(db, slot, current)) return false;
  if (tail != kNone) {
    tail_record.next = static_cast<int16_t>(slot);
    if (!WriteDataRecord(db, tail, tail_record)) return false;
  }
  return true;
}

static bool DeleteRecordAtUngrouped(Database& db, int slot) {
  if (!IsUsable(db)) return false;
  if (!IsStoredSlot(db, slot)) return ReportCorrupt(db);
  Record current;
  if (!ReadRecord(db, slot, current)) return false;
  if (current.index.status == kStatusDeleted && current.data.status == kStatusDeleted) {
    return true;  // already on the free list
  }
  const int chain = ChainOfDate(current.index.month, current.index.day);
  if (current.index.status != kStatusLive || current.data.status != kStatusLive || chain < 0) {
    return ReportCorrupt(db);
  }
  for (int16_t join : current.data.joins) {
    if (join != slot && !IsLinkOk(db, join, slot)) return ReportCorrupt(db);
  }
  // Checked again by Unlink with its neighbours; here before the joins are written.
  if (!PlaceOnChainOk(db, current.data, slot, chain)) return ReportCorrupt(db);
  db.modified = true;
  // Drop the joins: take slot out of each joined record's Joins, keeping them packed.
  for (int16_t join : current.data.joins) {
    if (join == kNone || join == slot) continue;
    DataRecord joined;
    if (!ReadDataRecord(db, join, joined)) return false;
    auto& places = joined.joins;
    auto found = std::find(places.begin(), places.end(), static_cast<int16_t>(slot));
    if (found != places.end()) {
      std::move(found + 1, places.end(), found);
      places.back() = kNone;
    }
    if (!WriteDataRecord(db, join, joined)) return false;
  }

  if (!Unlink(db, slot, current.data, chain)) return false;

  LookupTable& table = db.lookup;
  current.data.next = table.free_head;
  table.free_head = static_cast<int16_t>(slot);
  table.free_count = OneFreeSlotMore(table.free_count);

  // The look of a deleted slot; AddOrder, Prev, Joins and the texts keep their bytes.
  current.index.status = kStatusDeleted;
  current.index.key.length = 1;
  current.index.key.chars[0] = 0xFF;
  current.index.day = 255;
  current.index.month = 255;
  current.index.year = kNone;
  current.data.status = kStatusDeleted;
  return WriteRecord(db, slot, current);
}

bool DeleteRecord(Database& db, SlotList& list) {
  if (!IsUsable(db)) return false;
  const std::optional<int16_t> slot = list.CurrentSlot();
  if (!slot) return false;
  if (!DeleteRecordAt(db, *slot)) return false;
  list.RemoveSlot(*slot);
  return true;
}

bool WalkChain(Database& db, int chain, const ChainVisitor& visit) {
  if (!IsUsable(db) || !IsChain(chain)) return false;
  int slot = db.lookup.chain_head[chain];
  int visited = 0;
  while (slot != kNone) {
    // More steps than slots means the chain runs in a circle.
    if (!IsStoredSlot(db, slot) || ++visited > db.slot_count) return ReportCorrupt(db);
    DataRecord record;
    if (!ReadDataRecord(db, slot, record)) return false;
    const int next = record.next;
    if (!visit(slot, record)) return true;
    slot = next;
  }
  return true;
}

// Each operation is one group of the journal (or part of the bulk group its caller holds),
// and has succeeded only once the group is committed.
std::optional<int> AddRecord(Database& db, Record& current, SlotList& list) {
  AtomicGroup group(db);
  const std::optional<int> slot = AddRecordUngrouped(db, current, list);
  if (!slot || !group.Commit()) return std::nullopt;
  return slot;
}

bool ModifyRecord(Database& db, int slot, Record& current) {
  AtomicGroup group(db);
  return ModifyRecordUngrouped(db, slot, current) && group.Commit();
}

bool DeleteRecordAt(Database& db, int slot) {
  AtomicGroup group(db);
  return DeleteRecordAtUngrouped(db, slot) && group.Commit();
}

}  // namespace store
