#include "store/read_only.h"

#include <array>

#include "platform/dos/file_lock.h"
#include "store/journal.h"
#include "store/lookup_table.h"
#include "store/values.h"

namespace store {
namespace {

bool Fail(std::string* problem, std::string text) {
  if (problem != nullptr) *problem = std::move(text);
  return false;
}

}  // namespace

bool OpenReadOnly(Database& db, std::string* problem) {
  const std::string lookup_path = DatabaseFile(db, kLookupExtension);
  const std::string index_path = DatabaseFile(db, kIndexExtension);
  const std::string data_path = DatabaseFile(db, kDataExtension);
  // A journal while nobody holds the claim was left by an operation a crash cut short: the
  // files may hold half of it until a program that claims the Database rolls it back, which
  // a reader may not do. (While the claim is held, a journal is a commit under way.)
  if (JournalExists(*db.dos, db.directory + db.name)) {
    dos::FileLock claim;
    if (claim.TryLockFile(*db.dos, lookup_path) == dos::kOk) {
      return Fail(problem, "an operation on " + db.directory + db.name +
                               " was cut short; open it in QuillDex to undo it");
    }
  }
  dos::File lookup;
  if (lookup.Open(*db.dos, lookup_path, kLookupBytes, dos::File::Mode::Read) != dos::kOk) {
    return Fail(problem, "cannot read " + lookup_path);
  }
  const dos::Result<uint64_t> lookup_bytes = lookup.SizeInBytes();
  std::array<uint8_t, kLookupBytes> bytes{};
  if (!lookup_bytes.ok() || lookup_bytes.value != kLookupBytes || lookup.Read(bytes) != dos::kOk) {
    return Fail(problem, lookup_path + " is not one look-up record");
  }
  lookup.Close();
  db.lookup = DecodeLookupTable(bytes);
  if (db.index_file.Open(*db.dos, index_path, kIndexEntryBytes, dos::File::Mode::Read) !=
      dos::kOk) {
    return Fail(problem, "cannot read " + index_path);
  }
  if (db.data_file.Open(*db.dos, data_path, kDataRecordBytes, dos::File::Mode::Read) != dos::kOk) {
    db.index_file.Close();
    return Fail(problem, "cannot read " + data_path);
  }
  const dos::Result<uint64_t> index_bytes = db.index_file.SizeInBytes();
  const dos::Result<uint64_t> data_bytes = db.data_file.SizeInBytes();
  const bool whole = index_bytes.ok() && data_bytes.ok() &&
                     index_bytes.value % kIndexEntryBytes == 0 &&
                     data_bytes.value % kDataRecordBytes == 0;
  const uint64_t records = whole ? data_bytes.value / kDataRecordBytes : 0;
  if (!whole || index_bytes.value / kIndexEntryBytes != records ||
      records > static_cast<uint64_t>(kMaxSlots)) {
    CloseReadOnly(db);
    return Fail(problem, "the files of " + db.directory + db.name + " do not agree in size");
  }
  db.slot_count = static_cast<int>(records);
  db.open = true;
  return true;
}

void CloseReadOnly(Database& db) {
  if (db.index_file.is_open()) db.index_file.Close();
  if (db.data_file.is_open()) db.data_file.Close();
  db.open = false;
}

}  // namespace store
