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
//          58 or 454     the record's bytes before the group (a record the file held only in
//                        part: its bytes, then zeros)
//
// The journal is written whole and put on the disk before the first record of its group is
// written, so a journal cut short (in its header or an entry) protects nothing that was
// written: a rollback applies the whole entries, cuts both files back to their old lengths
// (undoing appends, and the zeros of a part record) and writes the old LookupFile back over
// it in place. A rollback cut short leaves the journal in place and is simply done again.
#include "store/journal.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>

#include "store/operations.h"
#include "store/values.h"

namespace store {

// The records a group has written, by slot, not yet in their files.
using KeptRecords = std::map<int, std::vector<uint8_t>>;

struct JournalState {
  int depth = 0;
  KeptRecords index;
  KeptRecords data;
};

namespace {

constexpr std::array<uint8_t, 4> kMagic = {'Q', 'D', 'J', '1'};
constexpr std::size_t kHeaderBytes = 16;
constexpr uint8_t kIndexTag = 'I';
constexpr uint8_t kDataTag = 'D';
// A run of neighbouring records goes to or comes from its file in one host call of at most
// about 64 KB, as the record scan reads.
constexpr std::size_t kRunBytes = 65536;

void PutU32(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetU32(const std::vector<uint8_t>& in, std::size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  return value;
}

std::size_t RecordBytes(JournalledFile file) {
  return file == JournalledFile::kIndex ? kIndexEntryBytes : kDataRecordBytes;
}

std::vector<uint8_t> Header(uint64_t index_bytes, uint64_t data_bytes,
                            const std::vector<uint8_t>& lookup) {
  std::vector<uint8_t> header(kMagic.begin(), kMagic.end());
  PutU32(header, index_bytes);
  PutU32(header, data_bytes);
  PutU32(header, lookup.size());
  header.insert(header.end(), lookup.begin(), lookup.end());
  return header;
}

void PutEntry(std::vector<uint8_t>& out, JournalledFile file, int slot,
              std::span<const uint8_t> image) {
  out.push_back(file == JournalledFile::kIndex ? kIndexTag : kDataTag);
  out.push_back(static_cast<uint8_t>(slot));
  out.push_back(static_cast<uint8_t>(slot >> 8));
  out.insert(out.end(), image.begin(), image.end());
  out.resize(out.size() + RecordBytes(file) - image.size(), 0);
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

// The bytes from offset to the end of a file (a record it holds only in part).
dos::Error ReadTail(dos::Machine& dos, const std::string& path, uint64_t offset,
                    std::vector<uint8_t>& bytes) {
  dos::File file;
  if (dos::Error e = file.Open(dos, path, 1, dos::File::Mode::Read); e != dos::kOk) return e;
  const dos::Result<uint64_t> size = file.SizeInBytes();
  if (!size.ok()) return size.error;
  bytes.assign(size.value > offset ? size.value - offset : 0, 0);
  if (!bytes.empty()) {
    if (dos::Error e = file.ReadAt(static_cast<uint32_t>(offset), bytes); e != dos::kOk) return e;
  }
  return file.Close();
}

// Neighbouring slots of kept, from `from` on, that together stay within one run; their count.
std::size_t RunLength(const KeptRecords& kept, KeptRecords::const_iterator from,
                      std::size_t record_bytes, int end_slot) {
  const std::size_t most = std::max<std::size_t>(1, kRunBytes / record_bytes);
  std::size_t n = 1;
  for (auto it = std::next(from); it != kept.end() && n < most; ++it, ++n) {
    if (it->first != from->first + static_cast<int>(n) || it->first >= end_slot) break;
  }
  if (from->first >= end_slot) return 1;
  return n;
}

// The before-images of the kept records the file already holds, whole or in part, appended to
// journal as its entries.
bool AddBeforeImages(Database& db, JournalledFile which, uint64_t file_bytes,
                     std::vector<uint8_t>& journal) {
  const bool index = which == JournalledFile::kIndex;
  const KeptRecords& kept = index ? db.journal->index : db.journal->data;
  dos::File& file = index ? db.index_file : db.data_file;
  const std::size_t size = RecordBytes(which);
  const int read_op = index ? op::kReadIndexFile : op::kReadDataFile;
  const int whole = static_cast<int>(file_bytes / size);
  std::vector<uint8_t> run;
  for (auto it = kept.begin(); it != kept.end();) {
    const int slot = it->first;
    if (static_cast<uint64_t>(slot) * size >= file_bytes) break;  // appended: the cut undoes it
    if (slot >= whole) {
      // The record the file holds only in part: its bytes are read as bytes.
      if (dos::Error e =
              ReadTail(*db.dos, DatabaseFile(db, index ? kIndexExtension : kDataExtension),
                       static_cast<uint64_t>(slot) * size, run);
          e != dos::kOk) {
        return ReportFailure(db, read_op, e);
      }
      PutEntry(journal, which, slot, run);
      break;
    }
    const std::size_t n = RunLength(kept, it, size, whole);
    run.assign(n * size, 0);
    if (dos::Error e = file.ReadAt(static_cast<uint32_t>(slot), run); e != dos::kOk) {
      return ReportFailure(db, read_op, e);
    }
    for (std::size_t i = 0; i < n; ++i, ++it) {
      PutEntry(journal, which, it->first, std::span<const uint8_t>(run).subspan(i * size, size));
    }
  }
  return true;
}

// The kept records written to their file, neighbours in one host call each.
bool WriteKept(Database& db, JournalledFile which) {
  const bool index = which == JournalledFile::kIndex;
  const KeptRecords& kept = index ? db.journal->index : db.journal->data;
  dos::File& file = index ? db.index_file : db.data_file;
  const std::size_t size = RecordBytes(which);
  std::vector<uint8_t> run;
  for (auto it = kept.begin(); it != kept.end();) {
    const int slot = it->first;
    const std::size_t n = RunLength(kept, it, size, kMaxSlots);
    run.clear();
    for (std::size_t i = 0; i < n; ++i, ++it)
      run.insert(run.end(), it->second.begin(), it->second.end());
    bool positioned = false;
    if (dos::Error e = file.WriteAt(static_cast<uint32_t>(slot), run, &positioned); e != dos::kOk) {
      return ReportFailure(db,
                           positioned ? (index ? op::kWriteIndexFile : op::kWriteDataFile)
                                      : (index ? op::kReadIndexFile : op::kReadDataFile),
                           e);
    }
  }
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

// Writes the journal whole and puts it on the disk, its name in its directory as well as its
// bytes: the moment after which the group's writes may reach the files. A journal whose bytes
// outlast a cut but whose name does not would leave those writes with nothing to undo them.
bool WriteJournal(Database& db, const std::vector<uint8_t>& bytes) {
  dos::File file;
  if (dos::Error e = file.Create(*db.dos, JournalPath(db), 1); e != dos::kOk) {
    return JournalFailure(db, e);
  }
  if (dos::Error e = file.Write(bytes); e != dos::kOk) return JournalFailure(db, e);
  if (dos::Error e = file.Flush(); e != dos::kOk) return JournalFailure(db, e);
  if (dos::Error e = file.Close(); e != dos::kOk) return JournalFailure(db, e);
  if (dos::Error e = db.dos->SyncDirectoryOf(JournalPath(db)); e != dos::kOk) {
    return JournalFailure(db, e);
  }
  return true;
}

bool CommitGroup(Database& db) {
  JournalState& j = *db.journal;
  if (j.index.empty() && j.data.empty()) return !db.halted;
  if (db.halted) return false;
  const dos::Result<uint64_t> index_bytes = db.index_file.SizeInBytes();
  if (!index_bytes.ok()) return ReportFailure(db, op::kReadIndexFile, index_bytes.error);
  const dos::Result<uint64_t> data_bytes = db.data_file.SizeInBytes();
  if (!data_bytes.ok()) return ReportFailure(db, op::kReadDataFile, data_bytes.error);
  std::vector<uint8_t> lookup;
  if (dos::Error e = ReadAll(*db.dos, DatabaseFile(db, kLookupExtension), lookup); e != dos::kOk) {
    return ReportFailure(db, op::kOpenLookupFile, e);
  }
  std::vector<uint8_t> journal = Header(index_bytes.value, data_bytes.value, lookup);
  if (!AddBeforeImages(db, JournalledFile::kIndex, index_bytes.value, journal) ||
      !AddBeforeImages(db, JournalledFile::kData, data_bytes.value, journal) ||
      !WriteJournal(db, journal)) {
    return false;
  }
  // The records in slot order, so that appends extend each file from its end.
  if (!WriteKept(db, JournalledFile::kIndex) || !WriteKept(db, JournalledFile::kData)) {
    return false;
  }
  if (!j.index.empty()) {
    if (dos::Error e = db.index_file.Flush(); e != dos::kOk) {
      return ReportFailure(db, op::kWriteIndexFile, e);
    }
  }
  if (!j.data.empty()) {
    if (dos::Error e = db.data_file.Flush(); e != dos::kOk) {
      return ReportFailure(db, op::kWriteDataFile, e);
    }
  }
  if (!WriteLookupDurably(db)) return false;
  if (dos::Error e = db.dos->Erase(JournalPath(db)); e != dos::kOk) return JournalFailure(db, e);
  // The erase is the commit, and it outlasts a cut once the directory is on the disk. The group
  // is whole in the files either way: should the sync fail and the power go, the next start
  // finds the journal and rolls back to the state before, so a failure is not reported after
  // the fact for an operation that has been done.
  db.dos->SyncDirectoryOf(JournalPath(db));
  j.index.clear();
  j.data.clear();
  return true;
}

KeptRecords* KeptOf(const Database& db, JournalledFile which) {
  if (!db.journal || db.journal->depth == 0) return nullptr;
  return which == JournalledFile::kIndex ? &db.journal->index : &db.journal->data;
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
  } else {
    CommitGroup(db_);
  }
  // What a failed or abandoned group kept never reached the files.
  j.index.clear();
  j.data.clear();
}

bool AtomicGroup::Commit() {
  return db_.journal->depth > 1 || CommitGroup(db_);
}

bool AtomicGroup::Step(int every) {
  if (++steps_ < every) return !db_.halted;
  steps_ = 0;
  return Commit();
}

bool KeepForCommit(Database& db, JournalledFile which, int slot, std::span<const uint8_t> bytes) {
  KeptRecords* kept = KeptOf(db, which);
  if (kept == nullptr) return false;
  (*kept)[slot].assign(bytes.begin(), bytes.end());
  return true;
}

bool ReadKept(const Database& db, JournalledFile which, int slot, std::span<uint8_t> bytes) {
  const KeptRecords* kept = KeptOf(db, which);
  if (kept == nullptr) return false;
  const auto found = kept->find(slot);
  if (found == kept->end() || found->second.size() != bytes.size()) return false;
  std::copy(found->second.begin(), found->second.end(), bytes.begin());
  return true;
}

void OverlayKept(const Database& db, JournalledFile which, int first, std::span<uint8_t> bytes) {
  const KeptRecords* kept = KeptOf(db, which);
  if (kept == nullptr) return;
  const std::size_t size = RecordBytes(which);
  const int end = first + static_cast<int>(bytes.size() / size);
  for (auto it = kept->lower_bound(first); it != kept->end() && it->first < end; ++it) {
    std::copy(it->second.begin(), it->second.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>((it->first - first) * size));
  }
}

dos::Result<uint32_t> RecordsAsWritten(Database& db, JournalledFile which) {
  dos::File& file = which == JournalledFile::kIndex ? db.index_file : db.data_file;
  dos::Result<uint32_t> records = file.SizeInRecords();
  const KeptRecords* kept = KeptOf(db, which);
  if (records.ok() && kept != nullptr && !kept->empty()) {
    records.value = std::max(records.value, static_cast<uint32_t>(kept->rbegin()->first + 1));
  }
  return records;
}

bool JournalExists(dos::Machine& dos, const std::string& dbas_name) {
  return dos.Exists(dbas_name + kJournalExtension);
}

namespace {

// The old LookupFile written back over the file in place, and the file cut to its length:
// a full disk has room for it, which it would not after emptying the file first.
bool PutLookupBack(dos::Machine& dos, const std::string& path, std::span<const uint8_t> bytes) {
  dos::File lookup;
  if (lookup.Open(dos, path, 1) != dos::kOk && lookup.Create(dos, path, 1) != dos::kOk) {
    return false;
  }
  return (bytes.empty() || lookup.Write(bytes) == dos::kOk) &&
         lookup.Seek(static_cast<uint32_t>(bytes.size())) == dos::kOk &&
         lookup.Truncate() == dos::kOk && lookup.Flush() == dos::kOk && lookup.Close() == dos::kOk;
}

}  // namespace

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
      if (file.WriteAt(slot * static_cast<uint32_t>(size),
                       std::span<const uint8_t>(journal).subspan(at + 3, size)) != dos::kOk) {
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
    if (!PutLookupBack(dos, lookup_path,
                       std::span<const uint8_t>(journal).subspan(kHeaderBytes, lookup_bytes))) {
      return Rollback::kFailed;
    }
  }
  if (dos.Erase(journal_path) != dos::kOk) return Rollback::kFailed;
  return Rollback::kRolledBack;
}

bool CaptureUndoPoint(dos::Machine& dos, const std::string& dbas_name,
                      std::span<const int> data_slots, UndoPoint& point) {
  point = UndoPoint{};
  if (ReadAll(dos, dbas_name + kLookupExtension, point.lookup) != dos::kOk) return false;
  dos::File index, data;
  if (index.Open(dos, dbas_name + kIndexExtension, 1, dos::File::Mode::Read) != dos::kOk ||
      data.Open(dos, dbas_name + kDataExtension, 1, dos::File::Mode::Read) != dos::kOk) {
    return false;
  }
  const dos::Result<uint64_t> index_bytes = index.SizeInBytes();
  const dos::Result<uint64_t> data_bytes = data.SizeInBytes();
  if (!index_bytes.ok() || !data_bytes.ok()) return false;
  point.index_bytes = index_bytes.value;
  point.data_bytes = data_bytes.value;
  // The bytes the file holds of slot's record, whole or in part, as an entry.
  const auto put = [&](JournalledFile which, dos::File& file, uint64_t file_bytes, uint64_t slot) {
    const std::size_t size = RecordBytes(which);
    const uint64_t from = slot * size;
    if (from >= file_bytes) return true;
    std::vector<uint8_t> image(
        static_cast<std::size_t>(std::min<uint64_t>(size, file_bytes - from)));
    if (file.ReadAt(static_cast<uint32_t>(from), image) != dos::kOk) return false;
    PutEntry(point.entries, which, static_cast<int>(slot), image);
    return true;
  };
  for (const int slot : data_slots) {
    if (slot < 0 || static_cast<uint64_t>(slot + 1) * kDataRecordBytes > data_bytes.value) continue;
    if (!put(JournalledFile::kData, data, data_bytes.value, static_cast<uint64_t>(slot))) {
      return false;
    }
  }
  // The records either file holds only in part: the first record appended writes over them.
  return (index_bytes.value % kIndexEntryBytes == 0 ||
          put(JournalledFile::kIndex, index, index_bytes.value,
              index_bytes.value / kIndexEntryBytes)) &&
         (data_bytes.value % kDataRecordBytes == 0 ||
          put(JournalledFile::kData, data, data_bytes.value,
              data_bytes.value / kDataRecordBytes)) &&
         index.Close() == dos::kOk && data.Close() == dos::kOk;
}

bool RestoreUndoPoint(dos::Machine& dos, const std::string& dbas_name, const UndoPoint& point) {
  if (RollBackJournal(dos, dbas_name) == Rollback::kFailed) return false;
  std::vector<uint8_t> journal = Header(point.index_bytes, point.data_bytes, point.lookup);
  journal.insert(journal.end(), point.entries.begin(), point.entries.end());
  // Written beside the journal's name and renamed over it once whole: unlike a group's journal
  // this one undoes records already on the disk, so a part of it must never be applied.
  const std::string whole_path = dbas_name + kUndoJournalExtension;
  dos::File file;
  if (file.Create(dos, whole_path, 1) != dos::kOk || file.Write(journal) != dos::kOk ||
      file.Flush() != dos::kOk || file.Close() != dos::kOk ||
      dos.Replace(whole_path, dbas_name + kJournalExtension) != dos::kOk) {
    if (file.is_open()) file.Close();
    dos.Erase(whole_path);
    return false;
  }
  return RollBackJournal(dos, dbas_name) == Rollback::kRolledBack;
}

}  // namespace store
