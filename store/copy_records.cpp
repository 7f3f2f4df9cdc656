#include "store/copy_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/text.h"
#include "platform/dos/file_lock.h"
#include "store/day_of_year.h"
#include "store/journal.h"
#include "store/record_scan.h"

namespace store {

namespace {

constexpr std::size_t kMaxTargetLength = 44;

bool IsDeviceName(const std::string& name) {
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1",
                                                  "COM2", "COM3", "COM4", "COM5", "COM6",   "COM7",
                                                  "COM8", "COM9", "LPT1", "LPT2", "LPT3",   "LPT4",
                                                  "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  return std::find(std::begin(kDevices), std::end(kDevices), name) != std::end(kDevices);
}

bool IsLive(const Record& r) {
  return r.index.status == kStatusLive && r.data.status == kStatusLive &&
         ChainOfDate(r.index.month, r.index.day) >= 0;
}

// Failures of the target's record transfers and commits: any of them is the copy's I/O problem.
struct TargetFailures : FailureReporter {
  bool failed = false;
  void FileError(int, dos::Error) override { failed = true; }
  void Corruption() override { failed = true; }
};

// The target while a copy writes it, and what puts it back when the copy fails. It is claimed
// (on disk and by the lock) from the test of its files to the last commit, and written as a
// Database of the store: its records through the store's record transfer, in atomic groups of
// its own (store/journal.h), so that a cut keeps whole groups there and the next opener rolls
// back the rest.
class Target {
 public:
  Target(dos::Machine& dos, std::string_view name)
      : dos_(dos),
        name_(name),
        lookup_path_(std::string(name) + kLookupExtension),
        index_path_(std::string(name) + kIndexExtension),
        data_path_(std::string(name) + kDataExtension) {
    db_.dos = &dos_;
    db_.reporter = &failures_;
    SetDatabasePath(db_, name_);
  }
  ~Target() {
    if (!committed_) Restore();
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // Tests the files, then makes a new Database or checks an existing one, and claims it; one
  // section under the directory's guard, so no other program sees it half made or claims it
  // between the test and the claim.
  CopyFailure Claim(int to_copy) {
    dos::FileLock guard;
    guard.LockDirectoryOf(dos_, lookup_path_);  // unguarded where it cannot be taken
    const int existing =
        int{Exists(lookup_path_)} + int{Exists(index_path_)} + int{Exists(data_path_)};
    if (existing == 0) return Create();
    if (existing != 3) return CopyFailure::kSomeFilesMissing;
    return OpenExisting(to_copy);
  }

  int start() const { return start_; }
  bool created() const { return created_; }
  // The target's look-up table, claimed, as each group's commit writes it.
  LookupTable& lookup() { return db_.lookup; }
  Database& db() { return db_; }

  // Keeps what an existing target's files hold now, the DataRecords of old_slots (those whose
  // Next the copy changes) included, to put back should the copy fail after a group committed.
  bool KeepUndoPoint(std::span<const int> old_slots) {
    if (created_) return true;
    if (!CaptureUndoPoint(dos_, name_, old_slots, undo_)) return false;
    // As it was before the claim.
    std::copy(old_lookup_.begin(), old_lookup_.end(), undo_.lookup.begin());
    return true;
  }

  // One group committed: from now on a failure needs the undo point.
  void Committed() { ++groups_committed_; }

  // After the last commit: the files closed and the claim released. A copy that wrote no record
  // releases the claim on disk itself.
  bool Finish(bool wrote) {
    if (!wrote) {
      db_.lookup.in_use = kNone;
      std::array<uint8_t, kLookupBytes> bytes{};
      EncodeLookupTable(db_.lookup, bytes);
      if (!WriteLookupBytes(bytes)) return false;
    }
    db_.open = false;
    if (db_.index_file.Close() != dos::kOk || db_.data_file.Close() != dos::kOk) return false;
    committed_ = true;
    claim_.Release();
    return true;
  }

 private:
  // Whether a file of that name is there at all, readable or not: one that cannot be opened
  // must fail the copy, never be made anew over its contents.
  bool Exists(const std::string& path) const { return dos_.HostPath(path, false).ok(); }

  CopyFailure Create() {
    dos::File lookup;
    if (lookup.Create(dos_, lookup_path_, 1) != dos::kOk) return CopyFailure::kFileProblem;
    made_lookup_ = true;
    db_.lookup = NewLookupTable();  // InUse 32766: claimed from the start
    std::array<uint8_t, kLookupBytes> bytes{};
    EncodeLookupTable(db_.lookup, bytes);
    if (lookup.Write(bytes) != dos::kOk || lookup.Close() != dos::kOk) {
      return CopyFailure::kFileProblem;
    }
    if (claim_.TryLockFile(dos_, lookup_path_) != dos::kOk) return CopyFailure::kFileProblem;
    if (db_.data_file.Create(dos_, data_path_, kDataRecordBytes) != dos::kOk) {
      return CopyFailure::kFileProblem;
    }
    made_data_ = true;
    if (db_.index_file.Create(dos_, index_path_, kIndexEntryBytes) != dos::kOk) {
      return CopyFailure::kFileProblem;
    }
    made_index_ = true;
    created_ = true;
    start_ = 0;
    db_.open = true;
    return CopyFailure::kNone;
  }

  CopyFailure OpenExisting(int to_copy) {
    if (const dos::Error e = claim_.TryLockFile(dos_, lookup_path_); e != dos::kOk) {
      return e == dos::kLockViolation ? CopyFailure::kInUse : CopyFailure::kFileProblem;
    }
    // An operation a crash cut short on the target is undone before its files are read.
    if (RollBackJournal(dos_, name_) == Rollback::kFailed) return CopyFailure::kFileProblem;
    {
      dos::File lookup;
      if (lookup.Open(dos_, lookup_path_, 1, dos::File::Mode::Read) != dos::kOk) {
        return CopyFailure::kFileProblem;
      }
      const dos::Result<uint64_t> size = lookup.SizeInBytes();
      if (!size.ok()) return CopyFailure::kFileProblem;
      if (size.value / kLookupBytes != 1 || lookup.Read(old_lookup_) != dos::kOk) {
        return CopyFailure::kLookupCorrupted;
      }
      if (lookup.Close() != dos::kOk) return CopyFailure::kFileProblem;
    }
    LookupTable& lookup = db_.lookup;
    lookup = DecodeLookupTable(old_lookup_);
    if (lookup.in_use != kNone) return CopyFailure::kInUse;

    if (db_.data_file.Open(dos_, data_path_, kDataRecordBytes) != dos::kOk ||
        db_.index_file.Open(dos_, index_path_, kIndexEntryBytes) != dos::kOk) {
      return CopyFailure::kFileProblem;
    }
    const dos::Result<uint64_t> data_bytes = db_.data_file.SizeInBytes();
    const dos::Result<uint64_t> index_bytes = db_.index_file.SizeInBytes();
    if (!data_bytes.ok() || !index_bytes.ok()) return CopyFailure::kFileProblem;
    const uint64_t records = data_bytes.value / kDataRecordBytes;
    if (records != index_bytes.value / kIndexEntryBytes || records > kMaxSlots) {
      return CopyFailure::kDataCorrupted;
    }
    start_ = static_cast<int>(records);
    if (start_ + to_copy > kMaxSlots) return CopyFailure::kTooLarge;
    // Tails are followed when records are appended to their chains: one naming no record of
    // the target would send a write anywhere.
    for (int d = 0; d < kChainCount; ++d) {
      const int16_t tail = lookup.chain_tail[static_cast<std::size_t>(d)];
      const int16_t head = lookup.chain_head[static_cast<std::size_t>(d)];
      if ((tail == kNone) != (head == kNone) || (tail != kNone && (tail < 0 || tail >= start_))) {
        return CopyFailure::kLookupCorrupted;
      }
    }
    db_.slot_count = start_;
    db_.open = true;

    // The claim on disk, for programs that only read InUse.
    lookup.in_use = kInUse;
    std::array<uint8_t, kLookupBytes> bytes{};
    EncodeLookupTable(lookup, bytes);
    claimed_on_disk_ = true;  // even a failed write may have changed it
    if (!WriteLookupBytes(bytes)) return CopyFailure::kFileProblem;
    return CopyFailure::kNone;
  }

  // Over the first 2048 bytes in place: the file is never empty or short on the way.
  bool WriteLookupBytes(std::span<const uint8_t> bytes) {
    dos::File lookup;
    if (lookup.Open(dos_, lookup_path_, 1, dos::File::Mode::Write) != dos::kOk) return false;
    const bool written = lookup.Write(bytes) == dos::kOk;
    return lookup.Close() == dos::kOk && written;
  }

  void Restore() {
    db_.open = false;
    if (db_.index_file.is_open()) db_.index_file.Close();
    if (db_.data_file.is_open()) db_.data_file.Close();
    if (created_ || made_lookup_) {
      RemoveNew();
    } else if (claimed_on_disk_) {
      PutBack();
    }
    claim_.Release();
  }

  void RemoveNew() {
    dos::FileLock guard;
    guard.LockDirectoryOf(dos_, lookup_path_);
    claim_.Release();
    if (made_index_) dos_.Erase(index_path_);
    if (made_data_) dos_.Erase(data_path_);
    if (made_lookup_) dos_.Erase(lookup_path_);
    for (const char* extension : {kJournalExtension, kUndoJournalExtension}) {
      if (dos_.Exists(name_ + extension)) dos_.Erase(name_ + extension);
    }
  }

  // Before any group committed, the files hold what they held (a group's own journal puts back
  // what its commit had written) but for the claim on disk; after one, the undo point puts all
  // three back in one step. What cannot be put back leaves the files with whole groups.
  void PutBack() {
    if (groups_committed_ > 0) {
      RestoreUndoPoint(dos_, name_, undo_);
      return;
    }
    if (RollBackJournal(dos_, name_) != Rollback::kFailed) WriteLookupBytes(old_lookup_);
  }

  dos::Machine& dos_;
  std::string name_;
  std::string lookup_path_, index_path_, data_path_;
  TargetFailures failures_;
  Database db_;
  dos::FileLock claim_;
  std::array<uint8_t, kLookupBytes> old_lookup_{};
  UndoPoint undo_;
  int start_ = 0;
  int groups_committed_ = 0;
  bool created_ = false;
  bool made_lookup_ = false, made_data_ = false, made_index_ = false;
  bool claimed_on_disk_ = false;
  bool committed_ = false;
};

// The Joins of a copied record that name records the target holds once slots below `end` are
// in it, in their order; the places after them none.
std::array<int16_t, kJoinPlaces> JoinsBelow(const std::array<int16_t, kJoinPlaces>& joins,
                                            int end) {
  std::array<int16_t, kJoinPlaces> present = DataRecord::EmptyJoins();
  std::size_t kept = 0;
  for (const int16_t j : joins) {
    if (j != kNone && j < end) present[kept++] = j;
  }
  return present;
}

// Writes the records into the target after its last slot, each at the tail of its chain, in
// groups of the bulk size, each committed before the next begins. A Join goes into the target
// with the group that brings the second of its two records, so that every group leaves the
// target's Joins mutual.
bool WriteInGroups(Target& out, std::vector<Record>& records,
                   const std::vector<std::array<int16_t, kJoinPlaces>>& joins) {
  Database& db = out.db();
  LookupTable& lookup = out.lookup();
  const int start = out.start();
  const auto size = static_cast<int>(records.size());
  for (int first = 0; first < size; first += AtomicGroup::kBulkGroup) {
    const int end = std::min(size, first + AtomicGroup::kBulkGroup);
    AtomicGroup group(db);
    for (int i = first; i < end; ++i) {
      Record& r = records[static_cast<std::size_t>(i)];
      const auto slot = static_cast<int16_t>(start + i);
      r.index.add_order = ++lookup.add_counter;
      r.data.joins = JoinsBelow(joins[static_cast<std::size_t>(i)], start + end);
      const auto d = static_cast<std::size_t>(ChainOfDate(r.index.month, r.index.day));
      const int16_t last = lookup.chain_tail[d];
      lookup.chain_tail[d] = slot;
      if (lookup.chain_head[d] == kNone) lookup.chain_head[d] = slot;
      r.data.prev = last;
      r.data.next = kNone;
      if (!WriteRecord(db, slot, r)) return false;
      if (last == kNone) continue;
      DataRecord tail;
      if (!ReadDataRecord(db, last, tail)) return false;
      tail.next = slot;
      if (!WriteDataRecord(db, last, tail)) return false;
    }
    // Records of earlier groups joined to records of this one.
    std::vector<bool> rejoined(static_cast<std::size_t>(first), false);
    for (int i = first; i < end; ++i) {
      for (const int16_t j : joins[static_cast<std::size_t>(i)]) {
        const int k = j - start;
        if (j == kNone || k < 0 || k >= first || rejoined[static_cast<std::size_t>(k)]) continue;
        rejoined[static_cast<std::size_t>(k)] = true;
        DataRecord earlier;
        if (!ReadDataRecord(db, j, earlier)) return false;
        earlier.joins = JoinsBelow(joins[static_cast<std::size_t>(k)], start + end);
        if (!WriteDataRecord(db, j, earlier)) return false;
      }
    }
    // The last commit writes the LookupFile that releases the claim on disk.
    if (end == size) lookup.in_use = kNone;
    if (!group.Commit()) return false;
    out.Committed();
  }
  return true;
}

// When many of the records are wanted, both files are read whole in the scan's large blocks
// rather than record by record: into pre[i] for order[i]. False after a failure the store has
// reported.
bool ReadInBlocks(Database& source, const std::vector<int16_t>& order, std::vector<Record>& pre) {
  std::vector<int> wanted(static_cast<std::size_t>(kMaxSlots), -1);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (IsStoredSlot(source, order[i]))
      wanted[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  }
  pre.assign(order.size(), Record{});
  for (const ScanParts parts : {ScanParts::kIndex, ScanParts::kData}) {
    RecordScan scan(source, parts);
    while (scan.Next()) {
      const int at = scan.slot() < kMaxSlots ? wanted[static_cast<std::size_t>(scan.slot())] : -1;
      if (at < 0) continue;
      if (parts == ScanParts::kIndex) {
        pre[static_cast<std::size_t>(at)].index = scan.index();
      } else {
        pre[static_cast<std::size_t>(at)].data = scan.data();
      }
    }
    if (scan.end() == ScanEnd::kFailed) return false;
  }
  return true;
}

// The same file, however it is spelled.
bool SameFile(dos::Machine& dos, const std::string& a, const std::string& b) {
  const dos::Result<std::string> fa = dos.FullPath(a);
  const dos::Result<std::string> fb = dos.FullPath(b);
  return fa.ok() && fb.ok() && fa.value == fb.value;
}

}  // namespace

std::string_view CopyFailureMessage(CopyFailure failure) {
  switch (failure) {
    case CopyFailure::kSomeFilesMissing:
      return "FileNotFound or Access denied";
    case CopyFailure::kLookupCorrupted:
      return "ERROR - Target .QDL corrupted";
    case CopyFailure::kInUse:
      return "ERROR - Target .QDL is in use";
    case CopyFailure::kDataCorrupted:
      return "ERROR - Target data corrupted";
    case CopyFailure::kTooLarge:
      return "ERROR - Target file too large";
    case CopyFailure::kFileProblem:
      return "Destination file I/O problem!";
    case CopyFailure::kNone:
    case CopyFailure::kSourceFailed:
      break;
  }
  return "";
}

bool ValidCopyTarget(std::string_view target) {
  if (target.empty() || target.size() > kMaxTargetLength) return false;
  if (target.find_first_of("*?") != std::string_view::npos) return false;
  const std::size_t cut = target.find_last_of("\\:");
  const std::string name =
      config::UpperCase(cut == std::string_view::npos ? target : target.substr(cut + 1));
  if (name.empty() || name.size() > 8) return false;
  if (!std::all_of(name.begin(), name.end(), config::IsDosNameCharacter)) return false;
  return !IsDeviceName(name);
}

CopyResult CopyRecords(Database& source, std::string_view target, std::span<const int16_t> slots,
                       const CopyHooks& hooks) {
  CopyResult result;
  if (!ValidCopyTarget(target)) {
    result.failure = CopyFailure::kFileProblem;
    return result;
  }
  const std::string name(target);
  if (SameFile(*source.dos, name + kLookupExtension, DatabaseFile(source, kLookupExtension))) {
    result.failure = CopyFailure::kInUse;  // the open Database: its InUse says so too
    return result;
  }

  // Each record once, in the order first listed.
  std::vector<int16_t> order;
  order.reserve(slots.size());
  std::vector<bool> listed(kMaxSlots, false);
  for (const int16_t slot : slots) {
    if (slot >= 0 && slot < kMaxSlots && listed[static_cast<std::size_t>(slot)]) {
      ++result.passed_over;
      continue;
    }
    if (slot >= 0 && slot < kMaxSlots) listed[static_cast<std::size_t>(slot)] = true;
    order.push_back(slot);
  }

  Target out(*source.dos, name);
  result.failure = out.Claim(static_cast<int>(order.size()));
  result.created = out.created();
  if (!result.ok()) return result;
  result.start_slot = out.start();

  // The records are read first: a stop leaves only whole records to write, and a Join can be
  // renumbered only once it is known which records the target receives.
  // One record in eight of the files or more: the whole files cost less than a seek apiece.
  std::vector<Record> pre;
  const bool in_blocks = order.size() * 8 >= static_cast<std::size_t>(source.slot_count);
  if (in_blocks && !ReadInBlocks(source, order, pre)) {
    result.failure = CopyFailure::kSourceFailed;
    return result;
  }
  // Read in blocks, the records kept move to the front of pre, which then becomes the list.
  std::vector<Record> records;
  if (!in_blocks) records.reserve(order.size());
  std::size_t kept = 0;
  std::vector<int16_t> new_slot(kMaxSlots, kNone);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int16_t slot = order[i];
    Record record;
    if (!IsStoredSlot(source, slot)) {
      ++result.passed_over;
    } else if (!in_blocks && !ReadRecord(source, slot, record)) {
      result.failure = CopyFailure::kSourceFailed;
      return result;
    } else if (!IsLive(in_blocks ? pre[i] : record)) {
      ++result.passed_over;
    } else {
      new_slot[static_cast<std::size_t>(slot)] = static_cast<int16_t>(out.start() + kept);
      if (in_blocks) {
        if (kept != i) pre[kept] = pre[i];
      } else {
        records.push_back(record);
      }
      if (++kept % 100 == 0 && hooks.progress) hooks.progress(static_cast<int>(kept));
    }
    if (i + 1 < order.size() && hooks.stop && hooks.stop()) {
      result.stopped = true;
      break;
    }
  }
  if (in_blocks) {
    pre.resize(kept);
    records = std::move(pre);
  }

  // The Joins renumbered to the slots their records receive; AddOrder and the chain links are
  // given as the records are written.
  LookupTable& lookup = out.lookup();
  std::vector<std::array<int16_t, kJoinPlaces>> joins(records.size());
  std::vector<int> old_tails;
  std::vector<bool> tail_kept(kChainCount, false);
  for (std::size_t i = 0; i < records.size(); ++i) {
    Record& r = records[i];
    ClampTexts(r);
    joins[i] = DataRecord::EmptyJoins();
    std::size_t kept = 0;
    for (const int16_t j : r.data.joins) {
      if (j == kNone) break;
      if (j < 0 || j >= kMaxSlots) continue;
      const int16_t to = new_slot[static_cast<std::size_t>(j)];
      if (to != kNone) joins[i][kept++] = to;
    }
    const auto d = static_cast<std::size_t>(ChainOfDate(r.index.month, r.index.day));
    if (!tail_kept[d] && lookup.chain_tail[d] != kNone) old_tails.push_back(lookup.chain_tail[d]);
    tail_kept[d] = true;
  }

  if (!out.KeepUndoPoint(old_tails) || !WriteInGroups(out, records, joins) ||
      !out.Finish(!records.empty())) {
    result.failure = CopyFailure::kFileProblem;
    return result;
  }
  result.copied = static_cast<int>(records.size());
  return result;
}

}  // namespace store
