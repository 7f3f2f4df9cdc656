// The journal file DBASNAME.QDJ, all integers little-endian:
//
//   offset 0   4 bytes   "QDJ1"
//          4   uint32    the IndexFile's length in bytes before the group
//          8   uint32    the DataFile's length in bytes before the group
//         12   uint32    L, the LookupFile's length in bytes before the group
//         16   L bytes   the LookupFile's bytes before the group
//   then one entry per record the group writes that was already in its file:
//          1 byte        'I' (IndexFile, 58-byte image) or 'D' (DataFile, 454-byte image)
//          uint16        the slot
//          58 or 454     the record's bytes before the group
//
// The header and each entry are on the disk before the record they protect is written, so a
// journal cut short inside its header, or an entry cut short, protects nothing that was
// written: a rollback applies the whole entries, cuts both files back to their old lengths
// (undoing appends) and writes the old LookupFile back. A rollback cut short leaves the journal
// in place and is simply done again.
#include "store/journal.h"

#include <algorithm>
#include <array>
#include <exception>
#include <set>
#include <vector>

#include "store/operations.h"
#include "store/values.h"

namespace store {

struct JournalState {
  int depth = 0;
  bool started = false;  // the journal file exists for the present group
  bool sealed = true;    // everything appended to the journal is on the disk
  dos::File file;
  uint64_t old_index_bytes = 0;
  uint64_t old_data_bytes = 0;
  std::set<int> saved_index;
  std::set<int> saved_data;
};

namespace {

constexpr std::array<uint8_t, 4> kMagic = {'Q', 'D', 'J', '1'};
constexpr std::size_t kHeaderBytes = 16;
constexpr uint8_t kIndexTag = 'I';
constexpr uint8_t kDataTag = 'D';

void PutU32(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetU32(const std::vector<uint8_t>& in, std::size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  return value;
}

std::string JournalPath(const Database& db) {
  return DatabaseFile(db, kJournalExtension);
}

// Journal failures are reported as failures to write the LookupFile: the journal carries the
// LookupFile's old bytes, and like every write failure of the store the report ends the run.
bool JournalFailure(Database& db, dos::Error e) {
  return ReportFailure(db, op::kWriteLookupFile, e);
}

dos::Error ReadAll(dos::Machine& dos, const std::string& path, std::vector<uint8_t>& bytes) {
  dos::File file;
  if (dos::Error e = file.Open(dos, path, 1, dos::File::Mode::Read); e != dos::kOk) return e;
  const dos::Result<uint64_t> size = file.SizeInBytes();
  if (!size.ok()) return size.error;
  bytes.assign(size.value, 0);
  if (!bytes.empty()) {
    if (dos::Error e = file.Read(bytes); e != dos::kOk) return e;
  }
  return file.Close();
}

bool Start(Database& db, JournalState& j) {
  const dos::Result<uint64_t> index_bytes = db.index_file.SizeInBytes();
  if (!index_bytes.ok()) return ReportFailure(db, op::kReadIndexFile, index_bytes.error);
  const dos::Result<uint64_t> data_bytes = db.data_file.SizeInBytes();
  if (!data_bytes.ok()) return ReportFailure(db, op::kReadDataFile, data_bytes.error);
  std::vector<uint8_t> lookup;
  if (dos::Error e = ReadAll(*db.dos, DatabaseFile(db, kLookupExtension), lookup); e != dos::kOk) {
    return ReportFailure(db, op::kOpenLookupFile, e);
  }
  std::vector<uint8_t> header(kMagic.begin(), kMagic.end());
  PutU32(header, index_bytes.value);
  PutU32(header, data_bytes.value);
  PutU32(header, lookup.size());
  header.insert(header.end(), lookup.begin(), lookup.end());
  if (dos::Error e = j.file.Create(*db.dos, JournalPath(db), 1); e != dos::kOk) {
    return JournalFailure(db, e);
  }
  if (dos::Error e = j.file.Write(header); e != dos::kOk) return JournalFailure(db, e);
  j.old_index_bytes = index_bytes.value;
  j.old_data_bytes = data_bytes.value;
  j.started = true;
  j.sealed = false;
  return true;
}

// The lookup table written over the LookupFile's first record in place, then put on the disk.
bool WriteLookupDurably(Database& db) {
  dos::File file;
  if (dos::Error e = file.Open(*db.dos, DatabaseFile(db, kLookupExtension), kLookupBytes);
      e != dos::kOk) {
    return ReportFailure(db, op::kOpenLookupFile, e);
  }
  std::array<uint8_t, kLookupBytes> bytes{};
  EncodeLookupTable(db.lookup, bytes);
  if (dos::Error e = file.Seek(0); e != dos::kOk) return ReportFailure(db, op::kWriteLookupFile, e);
  if (dos::Error e = file.Write(bytes); e != dos::kOk) {
    return ReportFailure(db, op::kWriteLookupFile, e);
  }
  if (dos::Error e = file.Flush(); e != dos::kOk) {
    return ReportFailure(db, op::kWriteLookupFile, e);
  }
  if (dos::Error e = file.Close(); e != dos::kOk) {
    return ReportFailure(db, op::kCloseLookupFile, e);
  }
  return true;
}

bool CommitGroup(Database& db, JournalState& j) {
  if (!j.started) return true;
  if (db.halted) return false;
  if (dos::Error e = db.index_file.Flush(); e != dos::kOk) {
    return ReportFailure(db, op::kWriteIndexFile, e);
  }
  if (dos::Error e = db.data_file.Flush(); e != dos::kOk) {
    return ReportFailure(db, op::kWriteDataFile, e);
  }
  if (!WriteLookupDurably(db)) return false;
  if (dos::Error e = j.file.Close(); e != dos::kOk) return JournalFailure(db, e);
  if (dos::Error e = db.dos->Erase(JournalPath(db)); e != dos::kOk) return JournalFailure(db, e);
  j.started = false;
  j.sealed = true;
  j.saved_index.clear();
  j.saved_data.clear();
  return true;
}

}  // namespace

AtomicGroup::AtomicGroup(Database& db) : db_(db) {
  if (!db_.journal) db_.journal = std::make_shared<JournalState>();
  ++db_.journal->depth;
  exceptions_ = std::uncaught_exceptions();
}

AtomicGroup::~AtomicGroup() {
  JournalState& j = *db_.journal;
  if (--j.depth != 0) return;
  if (std::uncaught_exceptions() > exceptions_) {
    // Unwinding from a report that ends the program: nothing more may be written or reported.
    db_.halted = true;
    return;
  }
  CommitGroup(db_, j);
}

bool AtomicGroup::Commit() {
  JournalState& j = *db_.journal;
  return j.depth > 1 || CommitGroup(db_, j);
}

bool AtomicGroup::Step(int every) {
  if (++steps_ < every) return !db_.halted;
  steps_ = 0;
  return Commit();
}

namespace {

bool Save(Database& db, JournalState& j, JournalledFile which, int slot) {
  if (!j.started && !Start(db, j)) return false;
  const bool index = which == JournalledFile::kIndex;
  const uint64_t record_bytes = index ? kIndexEntryBytes : kDataRecordBytes;
  const uint64_t old_bytes = index ? j.old_index_bytes : j.old_data_bytes;
  std::set<int>& saved = index ? j.saved_index : j.saved_data;
  // A record appended by this group needs no image: the rollback cuts the file back.
  if (slot < 0 || slot >= kNone || (static_cast<uint64_t>(slot) + 1) * record_bytes > old_bytes ||
      saved.contains(slot)) {
    return true;
  }
  dos::File& file = index ? db.index_file : db.data_file;
  std::vector<uint8_t> entry(3 + record_bytes);
  entry[0] = index ? kIndexTag : kDataTag;
  entry[1] = static_cast<uint8_t>(slot);
  entry[2] = static_cast<uint8_t>(slot >> 8);
  const int read_op = index ? op::kReadIndexFile : op::kReadDataFile;
  if (dos::Error e = file.Seek(static_cast<uint32_t>(slot)); e != dos::kOk) {
    return ReportFailure(db, read_op, e);
  }
  if (dos::Error e = file.Read(std::span<uint8_t>(entry).subspan(3)); e != dos::kOk) {
    return ReportFailure(db, read_op, e);
  }
  if (dos::Error e = j.file.Write(entry); e != dos::kOk) return JournalFailure(db, e);
  saved.insert(slot);
  j.sealed = false;
  return true;
}

}  // namespace

bool JournalSave(Database& db, JournalledFile which, int slot) {
  if (!db.journal || db.journal->depth == 0 || !IsUsable(db)) return IsUsable(db);
  return Save(db, *db.journal, which, slot);
}

bool JournalBeforeWrite(Database& db, JournalledFile which, int slot) {
  if (!db.journal || db.journal->depth == 0) return true;
  JournalState& j = *db.journal;
  if (!Save(db, j, which, slot)) return false;
  if (!j.sealed) {
    if (dos::Error e = j.file.Flush(); e != dos::kOk) return JournalFailure(db, e);
    j.sealed = true;
  }
  return true;
}

bool JournalExists(dos::Machine& dos, const std::string& dbas_name) {
  return dos.Exists(dbas_name + kJournalExtension);
}

Rollback RollBackJournal(dos::Machine& dos, const std::string& dbas_name) {
  const std::string journal_path = dbas_name + kJournalExtension;
  if (!dos.Exists(journal_path)) return Rollback::kNone;
  std::vector<uint8_t> journal;
  if (ReadAll(dos, journal_path, journal) != dos::kOk) return Rollback::kFailed;
  const std::string index_path = dbas_name + kIndexExtension;
  const std::string data_path = dbas_name + kDataExtension;
  const std::string lookup_path = dbas_name + kLookupExtension;

  const bool header_whole =
      journal.size() >= kHeaderBytes && journal.size() >= kHeaderBytes + GetU32(journal, 12);
  if (journal.size() >= kMagic.size() &&
      !std::equal(kMagic.begin(), kMagic.end(), journal.begin())) {
    return Rollback::kFailed;  // not a journal of ours: touch nothing
  }
  // A journal cut short in its header was written before any record, and one beside missing
  // files belongs to files that are gone: neither has anything to undo.
  if (header_whole && dos.Exists(index_path) && dos.Exists(data_path)) {
    const uint64_t old_index = GetU32(journal, 4);
    const uint64_t old_data = GetU32(journal, 8);
    const std::size_t lookup_bytes = GetU32(journal, 12);
    dos::File index;
    dos::File data;
    if (index.Open(dos, index_path, 1) != dos::kOk || data.Open(dos, data_path, 1) != dos::kOk) {
      return Rollback::kFailed;
    }
    std::size_t at = kHeaderBytes + lookup_bytes;
    while (at + 3 <= journal.size()) {
      const bool is_index = journal[at] == kIndexTag;
      if (!is_index && journal[at] != kDataTag) break;
      const std::size_t size = is_index ? kIndexEntryBytes : kDataRecordBytes;
      if (at + 3 + size > journal.size()) break;  // cut short: its record was never written
      const uint32_t slot = journal[at + 1] | (static_cast<uint32_t>(journal[at + 2]) << 8);
      dos::File& file = is_index ? index : data;
      if (file.Seek(slot * static_cast<uint32_t>(size)) != dos::kOk ||
          file.Write(std::span<const uint8_t>(journal).subspan(at + 3, size)) != dos::kOk) {
        return Rollback::kFailed;
      }
      at += 3 + size;
    }
    if (index.Seek(static_cast<uint32_t>(old_index)) != dos::kOk || index.Truncate() != dos::kOk ||
        data.Seek(static_cast<uint32_t>(old_data)) != dos::kOk || data.Truncate() != dos::kOk ||
        index.Flush() != dos::kOk || data.Flush() != dos::kOk || index.Close() != dos::kOk ||
        data.Close() != dos::kOk) {
      return Rollback::kFailed;
    }
    dos::File lookup;
    const std::span<const uint8_t> old_lookup =
        std::span<const uint8_t>(journal).subspan(kHeaderBytes, lookup_bytes);
    if (lookup.Create(dos, lookup_path, 1) != dos::kOk ||
        (!old_lookup.empty() && lookup.Write(old_lookup) != dos::kOk) ||
        lookup.Flush() != dos::kOk || lookup.Close() != dos::kOk) {
      return Rollback::kFailed;
    }
  }
  if (dos.Erase(journal_path) != dos::kOk) return Rollback::kFailed;
  return Rollback::kRolledBack;
}

}  // namespace store
