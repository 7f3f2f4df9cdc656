#include "store/database.h"

#include <array>
#include <span>

#include "store/journal.h"
#include "store/operations.h"

namespace store {

namespace {

constexpr std::string_view kDefaultName = "QUILLDEX";

// "Naming" a file: its DOS path must lead somewhere a file can be opened or created.
dos::Error NameFile(Database& db, const std::string& path) {
  return db.dos->HostPath(path, /*for_create=*/true).error;
}

// Whether a file of that name is there, whether or not it can be opened: a file that exists
// but is locked or unreadable must be reported, never created anew over its contents.
bool NameExists(Database& db, const std::string& path) {
  return db.dos->HostPath(path, /*for_create=*/false).ok();
}

// Whether a file is there and holds bytes (false when its length cannot be asked).
bool HoldsBytes(Database& db, const std::string& path) {
  if (!NameExists(db, path)) return false;
  dos::File file;
  if (file.Open(*db.dos, path, 1, dos::File::Mode::Read) != dos::kOk) return false;
  const dos::Result<uint64_t> bytes = file.SizeInBytes();
  file.Close();
  return bytes.ok() && bytes.value > 0;
}

bool CanWriteAt(const Database& db, int slot) {
  return slot >= 0 && slot <= db.slot_count && slot < kNone;
}

// The directory guard for one section. A directory that cannot be locked (not readable, say)
// is worked in unguarded, as it always was before there was a guard.
class DirectoryGuard {
 public:
  explicit DirectoryGuard(Database& db) : db_(db) {
    if (db_.guard_depth++ == 0) {
      db_.directory_guard.LockDirectoryOf(*db_.dos, DatabaseFile(db_, kLookupExtension));
    }
  }
  ~DirectoryGuard() {
    if (--db_.guard_depth == 0) db_.directory_guard.Release();
  }
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;

 private:
  Database& db_;
};

}  // namespace

Record BlankRecord() {
  Record record;  // the field initialisers already give the blank record
  return record;
}

void ClampTexts(DataRecord& d) {
  d.topic.ClampLength();
  d.supp1.ClampLength();
  d.supp2.ClampLength();
  d.supp3.ClampLength();
  d.note_line1.ClampLength();
  d.note_line2.ClampLength();
  d.note_line3.ClampLength();
  d.note_line4.ClampLength();
  d.program.ClampLength();
  d.parameters.ClampLength();
}

void ClampTexts(Record& r) {
  r.index.key.ClampLength();
  ClampTexts(r.data);
}

// --- names ------------------------------------------------------------------------------------

void SetDatabaseName(Database& db, std::string_view directory, std::string_view name) {
  db.directory = std::string(directory);
  if (!db.directory.empty() && db.directory.back() != '\\' && db.directory.back() != ':') {
    db.directory += '\\';
  }
  db.name = std::string(name);
}

void SetDatabasePath(Database& db, std::string_view dbas_name) {
  const std::size_t cut = dbas_name.find_last_of("\\:");
  if (cut == std::string_view::npos) {
    SetDatabaseName(db, "", dbas_name);
  } else {
    SetDatabaseName(db, dbas_name.substr(0, cut + 1), dbas_name.substr(cut + 1));
  }
}

std::string DatabaseFile(const Database& db, std::string_view extension) {
  return db.directory + db.name + std::string(extension);
}

std::string DatabaseFileName(const Database& db, std::string_view extension) {
  return db.name + std::string(extension);
}

// --- failures ---------------------------------------------------------------------------------

// A report waits for the user: no other program may be kept waiting on the guard meanwhile.
bool ReportFailure(Database& db, int operation, dos::Error error) {
  db.directory_guard.Release();
  if (db.reporter != nullptr) db.reporter->FileError(operation, error);
  if (op::Continues(operation)) return true;
  db.halted = true;
  return false;
}

bool ReportCorrupt(Database& db) {
  db.directory_guard.Release();
  if (db.reporter != nullptr) db.reporter->Corruption();
  db.halted = true;
  return false;
}

namespace {

// The two files' lengths in records must agree, and records beyond 32,000 could not all be
// named by a slot: such files are as damaged as files of different lengths. Sound lengths give
// the slot count. A length that cannot be asked is reported, and `reported` keeps what the
// report returned.
enum class FileLengths { kSound, kDamaged, kReported };

FileLengths MeasureFiles(Database& db, bool& reported) {
  const dos::Result<uint32_t> data_records = db.data_file.SizeInRecords();
  if (!data_records.ok()) {
    reported = ReportFailure(db, op::kReadDataFile, data_records.error);
    return FileLengths::kReported;
  }
  const dos::Result<uint32_t> index_records = db.index_file.SizeInRecords();
  if (!index_records.ok()) {
    reported = ReportFailure(db, op::kReadIndexFile, index_records.error);
    return FileLengths::kReported;
  }
  if (data_records.value != index_records.value ||
      data_records.value > static_cast<uint32_t>(kMaxSlots)) {
    return FileLengths::kDamaged;
  }
  db.slot_count = static_cast<int>(data_records.value);
  return FileLengths::kSound;
}

}  // namespace

bool IsStoredSlot(const Database& db, int slot) {
  return slot >= 0 && slot < db.slot_count && slot < kNone;
}

bool IsUsable(const Database& db) {
  return db.open && !db.halted;
}

int LiveCount(const Database& db) {
  return db.slot_count - FreeSlots(db.lookup);
}

// --- the LookupFile ---------------------------------------------------------------------------

bool WriteLookup(Database& db) {
  if (db.halted) return false;
  const std::string path = DatabaseFile(db, kLookupExtension);
  // Written over in place: another program opening it meanwhile never finds it empty.
  dos::File file;
  if (dos::Error e = file.Replace(*db.dos, path, kLookupBytes); e != dos::kOk) {
    return ReportFailure(db, op::kOpenLookupFile, e);
  }
  std::array<uint8_t, kLookupBytes> bytes{};
  EncodeLookupTable(db.lookup, bytes);
  if (dos::Error e = file.Write(bytes); e != dos::kOk) {
    return ReportFailure(db, op::kWriteLookupFile, e);
  }
  if (dos::Error e = file.Close(); e != dos::kOk) {
    return ReportFailure(db, op::kCloseLookupFile, e);
  }
  return true;
}

bool ClaimDatabase(Database& db) {
  if (db.halted) return false;
  DirectoryGuard guard(db);
  db.in_use_found = false;
  db.lookup_damaged = false;
  db.claim_taken_over = false;
  const std::string path = DatabaseFile(db, kLookupExtension);

  // Held already only when OpenFiles has just created the Database for this program.
  const bool own_claim = db.claim_lock.held();
  if (!own_claim) {
    const dos::Error e = db.claim_lock.TryLockFile(*db.dos, path);
    if (e == dos::kLockViolation) {
      // A running program has it; its LookupFile may be half rewritten, so it is not read.
      db.in_use_found = true;
      return true;
    }
    if (e != dos::kOk) return ReportFailure(db, op::kOpenLookupFile, e);
  }
  // Under the claim nobody else is writing: a journal left now was left by a crash.
  db.journal_rolled_back = false;
  switch (own_claim ? Rollback::kNone : RollBackJournal(*db.dos, db.directory + db.name)) {
    case Rollback::kNone:
      break;
    case Rollback::kRolledBack:
      db.journal_rolled_back = true;
      break;
    case Rollback::kFailed:
      return ReportFailure(db, op::kWriteLookupFile, dos::kDiskWrite);
  }

  dos::File file;
  if (dos::Error e = file.Open(*db.dos, path, kLookupBytes, dos::File::Mode::Read); e != dos::kOk) {
    return ReportFailure(db, op::kOpenLookupFile, e);
  }
  bool in_use_value = false;
  const dos::Result<uint32_t> records = file.SizeInRecords();
  if (!records.ok() || records.value != 1) {
    db.lookup_damaged = true;
  } else {
    std::array<uint8_t, kLookupBytes> bytes{};
    if (file.Read(bytes) != dos::kOk) {
      db.lookup_damaged = true;
    } else {
      db.lookup = DecodeLookupTable(bytes);
      // 32766, or anything else but 32767: a program has it, or had it when it ended.
      in_use_value = db.lookup.in_use < kNone;
    }
  }
  if (dos::Error e = file.Close(); e != dos::kOk) {
    return ReportFailure(db, op::kCloseLookupFile, e);
  }
  if (db.lookup_damaged) return ReportCorrupt(db);
  if (in_use_value && own_claim) return true;  // the InUse the creation wrote
  // A claim left beside the condensing program's temporary look-up file: the files were
  // being replaced when that program stopped, and may be a mix of old and new ones.
  if (in_use_value && db.dos->Exists(DatabaseFile(db, kTempLookupExtension))) {
    db.claim_lock.Release();
    db.in_use_found = true;
    return true;
  }
  // Nobody holds the lock, so whoever set InUse has ended without closing.
  db.claim_taken_over = in_use_value;
  db.lookup.in_use = kInUse;
  return WriteLookup(db);
}

// --- the IndexFile and DataFile ---------------------------------------------------------------

bool OpenFiles(Database& db) {
  if (db.halted) return false;
  DirectoryGuard guard(db);
  db.created = false;
  const std::string index_path = DatabaseFile(db, kIndexExtension);
  const std::string data_path = DatabaseFile(db, kDataExtension);
  if (dos::Error e = NameFile(db, index_path); e != dos::kOk) {
    return ReportFailure(db, op::kOpenIndexFile, e);
  }
  if (dos::Error e = NameFile(db, data_path); e != dos::kOk) {
    return ReportFailure(db, op::kOpenDataFile, e);
  }

  if (!NameExists(db, data_path)) {
    // IndexEntries with no DataFile are what is left of a Database, not room for a new one:
    // making one would empty the IndexFile. Nothing is touched.
    if (HoldsBytes(db, index_path)) return ReportCorrupt(db);
    // A new Database. A journal left beside files that are gone has nothing left to undo.
    if (db.dos->Exists(DatabaseFile(db, kJournalExtension))) {
      db.dos->Erase(DatabaseFile(db, kJournalExtension));
    }
    if (dos::Error e = db.data_file.Create(*db.dos, data_path, kDataRecordBytes); e != dos::kOk) {
      return ReportFailure(db, op::kOpenDataFile, e);
    }
    if (dos::Error e = db.index_file.Create(*db.dos, index_path, kIndexEntryBytes); e != dos::kOk) {
      return ReportFailure(db, op::kOpenIndexFile, e);
    }
    db.open = true;
    db.created = true;
    db.slot_count = 0;
    db.lookup = NewLookupTable();
    if (!WriteLookup(db)) return false;
    // Made and claimed under the guard: no other program can hold this lock yet.
    if (dos::Error e = db.claim_lock.TryLockFile(*db.dos, DatabaseFile(db, kLookupExtension));
        e != dos::kOk) {
      return ReportFailure(db, op::kOpenLookupFile, e);
    }
    return true;
  }

  if (dos::Error e = db.data_file.Open(*db.dos, data_path, kDataRecordBytes); e != dos::kOk) {
    return ReportFailure(db, op::kOpenDataFile, e);
  }
  if (dos::Error e = db.index_file.Open(*db.dos, index_path, kIndexEntryBytes); e != dos::kOk) {
    return ReportFailure(db, op::kOpenIndexFile, e);
  }
  db.open = true;
  bool reported = false;
  switch (MeasureFiles(db, reported)) {
    case FileLengths::kReported:
      return reported;
    case FileLengths::kDamaged:
      // Left not in use, so that the next open meets the same damage, not "in use".
      db.lookup.in_use = kNone;
      if (!WriteLookup(db)) return false;
      return ReportCorrupt(db);
    case FileLengths::kSound:
      break;
  }
  return true;
}

bool TakeSlotCount(Database& db) {
  if (!IsUsable(db)) return false;
  const dos::Result<uint32_t> records = RecordsAsWritten(db, JournalledFile::kData);
  if (!records.ok()) return ReportFailure(db, op::kReadDataFile, records.error);
  db.slot_count = static_cast<int>(records.value);
  return true;
}

bool CloseDatabase(Database& db) {
  if (db.halted) return false;
  if (!db.open) return true;
  DirectoryGuard guard(db);
  db.open = false;
  if (dos::Error e = db.index_file.Close(); e != dos::kOk) {
    return ReportFailure(db, op::kCloseIndexFile, e);
  }
  if (dos::Error e = db.data_file.Close(); e != dos::kOk) {
    return ReportFailure(db, op::kCloseDataFile, e);
  }
  db.lookup.in_use = kNone;
  if (!WriteLookup(db)) return false;
  if (LiveCount(db) != 0) {
    db.claim_lock.Release();
    return true;
  }

  // No live record is left: an empty Database leaves no files behind.
  const std::string index_path = DatabaseFile(db, kIndexExtension);
  const std::string data_path = DatabaseFile(db, kDataExtension);
  const std::string lookup_path = DatabaseFile(db, kLookupExtension);
  if (dos::Error e = NameFile(db, index_path); e != dos::kOk) {
    return ReportFailure(db, op::kOpenIndexFile, e);
  }
  if (dos::Error e = NameFile(db, data_path); e != dos::kOk) {
    return ReportFailure(db, op::kOpenDataFile, e);
  }
  if (dos::Error e = NameFile(db, lookup_path); e != dos::kOk) {
    return ReportFailure(db, op::kOpenLookupFile, e);
  }
  if (dos::Error e = db.dos->Erase(index_path); e != dos::kOk) {
    return ReportFailure(db, op::kEraseIndexFile, e);
  }
  if (dos::Error e = db.dos->Erase(data_path); e != dos::kOk) {
    ReportFailure(db, op::kEraseDataFile, e);  // the program goes on
  }
  if (dos::Error e = db.dos->Erase(lookup_path); e != dos::kOk) {
    ReportFailure(db, op::kEraseLookupFile, e);  // the program goes on
  }
  db.claim_lock.Release();
  return true;
}

bool ReopenDatabase(Database& db) {
  DirectoryGuard guard(db);
  return OpenFiles(db) && ClaimDatabase(db);
}

namespace {

// The save of a Database that keeps live records and whose claim this program holds, as one
// step. Every program claims a Database by taking its claim lock first (the open, the target of
// a copy, the condensing and sorting programs), and this program holds that lock throughout:
// none can claim it between the close and the claim, and none acts on the moment of InUse 32767
// the close would leave on disk, since a lock still held is refused whatever InUse says. So the
// three steps leave what this one leaves: the look-up table with InUse set, written over the
// LookupFile in place as every commit writes it. Nothing is made or erased, so the directory's
// guard has nothing to cover. The IndexFile and DataFile stay open and their lengths are checked
// again as the reopen checks them. No journal can be there to roll back: only the holder of the
// claim writes one, and this program's own are erased when their operations commit.
bool SaveClaimedDatabase(Database& db) {
  db.in_use_found = false;
  db.lookup_damaged = false;
  db.claim_taken_over = false;
  db.journal_rolled_back = false;
  db.created = false;
  db.lookup.in_use = kInUse;
  if (!WriteLookup(db)) return false;
  bool reported = false;
  switch (MeasureFiles(db, reported)) {
    case FileLengths::kReported:
      return reported;
    case FileLengths::kDamaged:
      // Left as a reopen leaves such files: not in use and not claimed, so that the next open
      // meets the same damage, not "in use".
      db.lookup.in_use = kNone;
      if (!WriteLookup(db)) return false;
      db.claim_lock.Release();
      return ReportCorrupt(db);
    case FileLengths::kSound:
      break;
  }
  return true;
}

}  // namespace

bool SaveDatabase(Database& db) {
  if (IsUsable(db) && db.claim_lock.held() && LiveCount(db) != 0) return SaveClaimedDatabase(db);
  // An empty Database is erased and made anew. One section: no other program that opens or
  // claims a Database can come between the close and the claim.
  DirectoryGuard guard(db);
  return CloseDatabase(db) && ReopenDatabase(db);
}

// --- open with fallback -----------------------------------------------------------------------

bool OpenDatabase(Database& db, OpenFailureDialog& dialog) {
  if (db.halted) return false;
  if (db.open && !CloseDatabase(db)) return false;
  for (;;) {
    {
      // Testing the files, claiming and creating are one section; the dialog is not in it.
      DirectoryGuard guard(db);
      const bool lookup_exists = db.dos->Exists(DatabaseFile(db, kLookupExtension));
      const bool index_exists = db.dos->Exists(DatabaseFile(db, kIndexExtension));
      const bool data_exists = db.dos->Exists(DatabaseFile(db, kDataExtension));
      const int existing = int{lookup_exists} + int{index_exists} + int{data_exists};
      bool failed = false;
      if (existing == 3) {
        if (!ClaimDatabase(db)) return false;
        failed = db.in_use_found;
      } else {
        failed = existing != 0;  // none: created by OpenFiles
      }
      if (!failed) {
        dialog.ClearRecordArea();
        if (!OpenFiles(db)) return false;
        if (!TakeSlotCount(db)) return false;
        break;
      }
    }

    const OpenFailureAnswer answer = dialog.AskOpenFailure();
    if (answer != OpenFailureAnswer::kYes) return false;
    if (!db.previous_directory.empty()) {
      db.directory = db.previous_directory;
      db.name = db.previous_name;
      db.previous_directory.clear();
      db.previous_name.clear();
    } else {
      db.name = std::string(kDefaultName);
    }
  }

  db.previous_directory = db.directory;
  db.previous_name = db.name;
  dialog.RedrawCaption();
  return true;
}

// --- record transfer --------------------------------------------------------------------------

namespace {

// Reads the record at slot in one host call. A failed positioning is reported with the reading
// number, as is a failed read.
bool ReadSlot(Database& db, dos::File& file, int slot, int read_op, std::span<uint8_t> bytes) {
  if (!IsUsable(db)) return false;
  if (!IsStoredSlot(db, slot)) return ReportCorrupt(db);
  const auto journalled = &file == &db.index_file ? JournalledFile::kIndex : JournalledFile::kData;
  if (ReadKept(db, journalled, slot, bytes)) return true;  // written by the group under way
  if (dos::Error e = file.ReadAt(static_cast<uint32_t>(slot), bytes); e != dos::kOk) {
    return ReportFailure(db, read_op, e);
  }
  return true;
}

// Writes the record at slot (slot SlotCount appends) in one host call; a failed positioning is
// reported with the reading number, a failed write with the writing number. Inside a group the
// record is kept for the group's commit instead.
bool WriteSlot(Database& db, dos::File& file, int slot, int read_op, int write_op,
               std::span<const uint8_t> bytes) {
  if (!IsUsable(db)) return false;
  if (!CanWriteAt(db, slot)) return ReportCorrupt(db);
  const auto journalled = &file == &db.index_file ? JournalledFile::kIndex : JournalledFile::kData;
  if (KeepForCommit(db, journalled, slot, bytes)) return true;
  bool positioned = false;
  const dos::Error e = file.WriteAt(static_cast<uint32_t>(slot), bytes, &positioned);
  if (e != dos::kOk) return ReportFailure(db, positioned ? write_op : read_op, e);
  return true;
}

}  // namespace

bool ReadIndexEntry(Database& db, int slot, IndexEntry& entry) {
  std::array<uint8_t, kIndexEntryBytes> bytes{};
  if (!ReadSlot(db, db.index_file, slot, op::kReadIndexFile, bytes)) return false;
  entry = DecodeIndexEntry(bytes);
  return true;
}

bool WriteIndexEntry(Database& db, int slot, const IndexEntry& entry) {
  std::array<uint8_t, kIndexEntryBytes> bytes{};
  EncodeIndexEntry(entry, bytes);
  return WriteSlot(db, db.index_file, slot, op::kReadIndexFile, op::kWriteIndexFile, bytes);
}

bool ReadDataRecord(Database& db, int slot, DataRecord& record) {
  std::array<uint8_t, kDataRecordBytes> bytes{};
  if (!ReadSlot(db, db.data_file, slot, op::kReadDataFile, bytes)) return false;
  record = DecodeDataRecord(bytes);
  return true;
}

bool WriteDataRecord(Database& db, int slot, const DataRecord& record) {
  std::array<uint8_t, kDataRecordBytes> bytes{};
  EncodeDataRecord(record, bytes);
  if (!WriteSlot(db, db.data_file, slot, op::kReadDataFile, op::kWriteDataFile, bytes)) {
    return false;
  }
  if (slot == db.slot_count) ++db.slot_count;  // SlotCount follows every append
  return true;
}

bool ReadRecord(Database& db, int slot, Record& record) {
  return ReadIndexEntry(db, slot, record.index) && ReadDataRecord(db, slot, record.data);
}

bool WriteRecord(Database& db, int slot, const Record& record) {
  return WriteIndexEntry(db, slot, record.index) && WriteDataRecord(db, slot, record.data);
}

}  // namespace store
