/*
 * Sorts a database by computing the new order of its index slots and rewriting its files in that
 * order. QdsortMain checks the arguments and files, takes a lock, undoes an unfinished operation,
 * and only then reads and checks the contents. It marks the database in use, writes the reordered
 * files as temporary ones and swaps them in. The order matters: refusals before the mark need no
 * cleanup of it, while later failures must undo whatever has been done so far.
 */
#include "stand_ins/sorter.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>

#include "platform/console/console.h"
#include "platform/dos/file_lock.h"
#include "store/index_entry.h"
#include "store/journal.h"
#include "store/values.h"
#include "tools/database_files.h"
#include "tools/dbas_name.h"
#include "tools/renumber.h"
#include "tools/rewrite.h"

namespace stand_ins {
namespace {

constexpr int kSorted = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

int Refuse(const std::string& dbas, std::string_view why) {
  std::string line = "QDSORT: ";
  line += dbas;
  line += ' ';
  line += why;
  console::WriteLine(line);
  return kRefused;
}

// Accepts exactly one letter in either case; longer words and unknown letters give nullopt, which
// ends in the usage message.
std::optional<char> KeyOf(const std::string& letter) {
  if (letter.size() != 1) return std::nullopt;
  switch (letter[0]) {
    case 'K':
    case 'k':
      return store::kSortByKey;
    case 'D':
    case 'd':
      return store::kSortByDate;
    case 'A':
    case 'a':
      return store::kSortByAddition;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Returns the old slot numbers of the undeleted records in their new order. With slots 0 to 3,
// slot 1 deleted and texts C, A, B for the rest, order is 0, 2, 3, the sorted positions are 1, 2,
// 0 and the result is 2, 3, 0.
std::vector<int> SortedSlots(const std::vector<uint8_t>& index_bytes, char key) {
  const std::size_t records = index_bytes.size() / store::kIndexEntryBytes;
  std::vector<std::string> texts;
  std::vector<int> order;
  texts.reserve(records);
  order.reserve(records);
  for (std::size_t s = 0; s < records; ++s) {
    const store::IndexEntry entry =
        store::DecodeIndexEntry(std::span<const uint8_t, store::kIndexEntryBytes>(
            index_bytes.data() + s * store::kIndexEntryBytes, store::kIndexEntryBytes));
    if (entry.status == store::kStatusDeleted) continue;
    order.push_back(static_cast<int>(s));
    texts.push_back(store::SortText(entry, key));
  }
  // Positions into the texts are sorted, so that only integers move.
  std::vector<int> positions(order.size());
  std::iota(positions.begin(), positions.end(), 0);
  // Stability keeps records with equal sort texts in their present slot order.
  std::stable_sort(positions.begin(), positions.end(), [&texts](int a, int b) {
    return store::CompareSortTexts(texts[a], texts[b]) < 0;
  });
  std::vector<int> sorted;
  sorted.reserve(positions.size());
  for (int p : positions) sorted.push_back(order[p]);
  return sorted;
}

int QdsortMain(dos::Machine& dos, const std::vector<std::string>& arguments) {
  const std::optional<char> key = arguments.size() == 2 ? KeyOf(arguments[1]) : std::nullopt;
  if (!key) {
    console::WriteLine("Usage: QDSORT database K|D|A   (by Key, Date and key, order of Addition)");
    return kUsage;
  }
  const std::optional<std::string> name = tools::DbasNameOf(dos, arguments[0]);
  if (!name) return Refuse(arguments[0], "is not a database name - not sorted");
  const std::string& dbas = *name;
  for (const char* ext : {store::kLookupExtension, store::kIndexExtension, store::kDataExtension}) {
    if (!dos.Exists(dbas + ext)) return Refuse(dbas, "not found (a file is missing) - not sorted");
  }
  // Checked before anything is written, because the failure paths below erase this database's
  // temporary files and would take leftovers with them.
  if (tools::AnyTempFileExists(dos, dbas)) {
    return Refuse(dbas, "has temporary files (.TFL, .TFI or .TFD) left over - not sorted");
  }
  // Declared at function level so that it stays in scope through the rollback, the rewrite and the
  // replacement.
  dos::FileLock claim_lock;
  if (const dos::Error e = claim_lock.TryLockFile(dos, dbas + store::kLookupExtension);
      e != dos::kOk) {
    return Refuse(
        dbas, e == dos::kLockViolation ? "is in use - not sorted" : "cannot be read - not sorted");
  }
  // An operation a crash cut short is undone before the files are read.
  if (store::RollBackJournal(dos, dbas) == store::Rollback::kFailed) {
    return Refuse(dbas, "cannot be read - not sorted");
  }
  tools::DatabaseBytes files;
  if (tools::ReadWholeFile(dos, dbas + store::kLookupExtension, files.lookup) != dos::kOk ||
      tools::ReadWholeFile(dos, dbas + store::kIndexExtension, files.index) != dos::kOk ||
      tools::ReadWholeFile(dos, dbas + store::kDataExtension, files.data) != dos::kOk) {
    return Refuse(dbas, "cannot be read - not sorted");
  }
  if (tools::LookupSaysInUse(files.lookup)) return Refuse(dbas, "is in use - not sorted");
  if (!tools::SizesAgree(files)) return Refuse(dbas, "is damaged (file sizes) - not sorted");
  if (const std::optional<std::string> damage = tools::FindDamage(files)) {
    return Refuse(dbas, "is damaged (" + *damage + ") - not sorted");
  }

  // From here on, a failure that leaves the old files in place must also set the mark back to
  // kNone.
  if (tools::WriteInUse(dos, dbas, files.lookup, store::kInUse) != dos::kOk) {
    return Refuse(dbas, "cannot be written - not sorted");
  }
  // The second argument counts all old slots, deleted ones included, so it can exceed the number
  // of sorted slots.
  const tools::SlotMap map(SortedSlots(files.index, *key),
                           static_cast<int>(files.index.size() / store::kIndexEntryBytes));
  const tools::RewriteResult written = tools::WriteRenumberedFiles(dos, dbas, files, map);
  if (written.kind != tools::RewriteResult::Kind::kDone) {
    tools::EraseTempFiles(dos, dbas);
    tools::WriteInUse(dos, dbas, files.lookup, store::kNone);
    return Refuse(dbas, "could not be written in order (disk full?) - not sorted");
  }
  int failed_step = 0;
  if (tools::ReplaceDatabaseFiles(dos, dbas, &failed_step) != dos::kOk) {
    // A failure at step 1 is handled as nothing replaced yet: the temporary files go and the mark
    // is cleared. After a later step, both are left as they are, since old and new files may be
    // mixed.
    if (failed_step == 1) {
      tools::EraseTempFiles(dos, dbas);
      tools::WriteInUse(dos, dbas, files.lookup, store::kNone);
      return Refuse(dbas, "could not be replaced - not sorted");
    }
    return Refuse(dbas, "was left half replaced: restore it from a backup");
  }
  std::string done = "QDSORT: ";
  done += dbas;
  done += " sorted, ";
  done += std::to_string(map.new_slots());
  done += " records";
  console::WriteLine(done);
  return kSorted;
}

}  // namespace stand_ins
