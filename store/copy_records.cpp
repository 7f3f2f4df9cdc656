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
// Blocks of about 64 KB, as the record scan reads them.
constexpr int kIndexBlock = 1100;
constexpr int kDataBlock = 144;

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

void PutInt16(uint8_t* at, int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(u & 0xff);
  at[1] = static_cast<uint8_t>(u >> 8);
}

// The target's files while a copy writes them, and what puts them back when it fails. All three
// are handled byte-wise (record size 1), so that old lengths and partial tails come back exactly.
class Target {
 public:
  Target(dos::Machine& dos, std::string_view name)
      : dos_(dos),
        lookup_path_(std::string(name) + kLookupExtension),
        index_path_(std::string(name) + kIndexExtension),
        data_path_(std::string(name) + kDataExtension) {}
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
  LookupTable& lookup() { return lookup_; }

  // Reads the DataRecord of an old slot before its Next is changed; kept to put back.
  bool Patch(int slot, int16_t next) {
    Patched p;
    p.slot = slot;
    if (data_.Seek(static_cast<uint32_t>(slot) * kDataRecordBytes) != dos::kOk ||
        data_.Read(p.before) != dos::kOk) {
      return false;
    }
    p.after = p.before;
    PutInt16(p.after.data() + DataRecord::kNextOffset, next);
    patched_.push_back(p);
    return true;
  }

  bool WriteRecords(const std::vector<Record>& records) {
    writing_ = true;
    std::vector<uint8_t> block;
    for (std::size_t first = 0; first < records.size(); first += kIndexBlock) {
      const std::size_t n = std::min<std::size_t>(kIndexBlock, records.size() - first);
      block.assign(n * kIndexEntryBytes, 0);
      for (std::size_t i = 0; i < n; ++i) {
        EncodeIndexEntry(records[first + i].index,
                         std::span<uint8_t, kIndexEntryBytes>(block.data() + i * kIndexEntryBytes,
                                                              kIndexEntryBytes));
      }
      if (!WriteAt(index_, (start_ + first) * kIndexEntryBytes, block)) return false;
    }
    for (std::size_t first = 0; first < records.size(); first += kDataBlock) {
      const std::size_t n = std::min<std::size_t>(kDataBlock, records.size() - first);
      block.assign(n * kDataRecordBytes, 0);
      for (std::size_t i = 0; i < n; ++i) {
        EncodeDataRecord(records[first + i].data,
                         std::span<uint8_t, kDataRecordBytes>(block.data() + i * kDataRecordBytes,
                                                              kDataRecordBytes));
      }
      if (!WriteAt(data_, (start_ + first) * kDataRecordBytes, block)) return false;
    }
    for (const Patched& p : patched_) {
      if (!WriteAt(data_, static_cast<uint64_t>(p.slot) * kDataRecordBytes, p.after)) return false;
    }
    return true;
  }

  // Closes the two files and writes the final LookupFile record, which releases the claim.
  bool Finish() {
    if (index_.Close() != dos::kOk || data_.Close() != dos::kOk) return false;
    lookup_.in_use = kNone;
    std::array<uint8_t, kLookupBytes> bytes{};
    EncodeLookupTable(lookup_, bytes);
    if (!WriteLookupBytes(bytes)) return false;
    committed_ = true;
    claim_.Release();
    return true;
  }

 private:
  struct Patched {
    int slot = 0;
    std::array<uint8_t, kDataRecordBytes> before{}, after{};
  };

  // Whether a file of that name is there at all, readable or not: one that cannot be opened
  // must fail the copy, never be made anew over its contents.
  bool Exists(const std::string& path) const { return dos_.HostPath(path, false).ok(); }

  CopyFailure Create() {
    dos::File lookup;
    if (lookup.Create(dos_, lookup_path_, 1) != dos::kOk) return CopyFailure::kFileProblem;
    made_lookup_ = true;
    lookup_ = NewLookupTable();  // InUse 32766: claimed from the start
    std::array<uint8_t, kLookupBytes> bytes{};
    EncodeLookupTable(lookup_, bytes);
    if (lookup.Write(bytes) != dos::kOk || lookup.Close() != dos::kOk) {
      return CopyFailure::kFileProblem;
    }
    if (claim_.TryLockFile(dos_, lookup_path_) != dos::kOk) return CopyFailure::kFileProblem;
    if (data_.Create(dos_, data_path_, 1) != dos::kOk) return CopyFailure::kFileProblem;
    made_data_ = true;
    if (index_.Create(dos_, index_path_, 1) != dos::kOk) return CopyFailure::kFileProblem;
    made_index_ = true;
    created_ = true;
    start_ = 0;
    return CopyFailure::kNone;
  }

  CopyFailure OpenExisting(int to_copy) {
    if (const dos::Error e = claim_.TryLockFile(dos_, lookup_path_); e != dos::kOk) {
      return e == dos::kLockViolation ? CopyFailure::kInUse : CopyFailure::kFileProblem;
    }
    // An operation a crash cut short on the target is undone before its files are read.
    const std::string target = lookup_path_.substr(0, lookup_path_.size() - 4);
    if (RollBackJournal(dos_, target) == Rollback::kFailed) return CopyFailure::kFileProblem;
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
    lookup_ = DecodeLookupTable(old_lookup_);
    if (lookup_.in_use != kNone) return CopyFailure::kInUse;

    if (data_.Open(dos_, data_path_, 1) != dos::kOk ||
        index_.Open(dos_, index_path_, 1) != dos::kOk) {
      return CopyFailure::kFileProblem;
    }
    const dos::Result<uint64_t> data_bytes = data_.SizeInBytes();
    const dos::Result<uint64_t> index_bytes = index_.SizeInBytes();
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
      const int16_t tail = lookup_.chain_tail[static_cast<std::size_t>(d)];
      const int16_t head = lookup_.chain_head[static_cast<std::size_t>(d)];
      if ((tail == kNone) != (head == kNone) || (tail != kNone && (tail < 0 || tail >= start_))) {
        return CopyFailure::kLookupCorrupted;
      }
    }
    if (!SaveTail(data_, data_bytes.value, static_cast<uint64_t>(start_) * kDataRecordBytes,
                  data_tail_) ||
        !SaveTail(index_, index_bytes.value, static_cast<uint64_t>(start_) * kIndexEntryBytes,
                  index_tail_)) {
      return CopyFailure::kFileProblem;
    }
    old_data_length_ = static_cast<uint64_t>(start_) * kDataRecordBytes;
    old_index_length_ = static_cast<uint64_t>(start_) * kIndexEntryBytes;

    // The claim on disk, for programs that only read InUse.
    LookupTable claimed = lookup_;
    claimed.in_use = kInUse;
    std::array<uint8_t, kLookupBytes> bytes{};
    EncodeLookupTable(claimed, bytes);
    claimed_on_disk_ = true;  // even a failed write may have changed it
    if (!WriteLookupBytes(bytes)) return CopyFailure::kFileProblem;
    return CopyFailure::kNone;
  }

  // The bytes after the last whole record, which the first copied record writes over.
  static bool SaveTail(dos::File& file, uint64_t size, uint64_t whole, std::vector<uint8_t>& out) {
    out.assign(static_cast<std::size_t>(size - whole), 0);
    if (out.empty()) return true;
    return file.Seek(static_cast<uint32_t>(whole)) == dos::kOk && file.Read(out) == dos::kOk;
  }

  static bool WriteAt(dos::File& file, uint64_t offset, std::span<const uint8_t> bytes) {
    return file.Seek(static_cast<uint32_t>(offset)) == dos::kOk && file.Write(bytes) == dos::kOk;
  }

  // Over the first 2048 bytes in place: the file is never empty or short on the way.
  bool WriteLookupBytes(std::span<const uint8_t> bytes) {
    dos::File lookup;
    if (lookup.Open(dos_, lookup_path_, 1, dos::File::Mode::Write) != dos::kOk) return false;
    const bool written = lookup.Write(bytes) == dos::kOk;
    return lookup.Close() == dos::kOk && written;
  }

  void Restore() {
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
    if (index_.is_open()) index_.Close();
    if (data_.is_open()) data_.Close();
    claim_.Release();
    if (made_index_) dos_.Erase(index_path_);
    if (made_data_) dos_.Erase(data_path_);
    if (made_lookup_) dos_.Erase(lookup_path_);
  }

  // Each step is tried whatever became of the one before: as much as can be put back is.
  void PutBack() {
    if (writing_) {
      CutBack(data_, data_path_, old_data_length_, data_tail_);
      CutBack(index_, index_path_, old_index_length_, index_tail_);
      for (const Patched& p : patched_)
        WriteAt(data_, p.slot * uint64_t{kDataRecordBytes}, p.before);
    }
    if (index_.is_open()) index_.Close();
    if (data_.is_open()) data_.Close();
    WriteLookupBytes(old_lookup_);
  }

  void CutBack(dos::File& file, const std::string& path, uint64_t length,
               const std::vector<uint8_t>& tail) {
    if (!file.is_open() && file.Open(dos_, path, 1) != dos::kOk) return;
    if (file.Seek(static_cast<uint32_t>(length)) != dos::kOk || file.Truncate() != dos::kOk) return;
    if (!tail.empty()) file.Write(tail);
  }

  dos::Machine& dos_;
  std::string lookup_path_, index_path_, data_path_;
  dos::FileLock claim_;
  dos::File index_, data_;
  LookupTable lookup_;
  std::array<uint8_t, kLookupBytes> old_lookup_{};
  std::vector<uint8_t> index_tail_, data_tail_;
  uint64_t old_index_length_ = 0, old_data_length_ = 0;
  std::vector<Patched> patched_;
  int start_ = 0;
  bool created_ = false;
  bool made_lookup_ = false, made_data_ = false, made_index_ = false;
  bool claimed_on_disk_ = false;
  bool writing_ = false;
  bool committed_ = false;
};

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

  LookupTable& lookup = out.lookup();
  for (std::size_t i = 0; i < records.size(); ++i) {
    Record& r = records[i];
    const auto slot = static_cast<int16_t>(out.start() + i);
    ClampTexts(r);
    r.index.add_order = ++lookup.add_counter;
    std::array<int16_t, kJoinPlaces> joins = DataRecord::EmptyJoins();
    std::size_t kept = 0;
    for (const int16_t j : r.data.joins) {
      if (j == kNone) break;
      if (j < 0 || j >= kMaxSlots) continue;
      const int16_t to = new_slot[static_cast<std::size_t>(j)];
      if (to != kNone) joins[kept++] = to;
    }
    r.data.joins = joins;
    const auto d = static_cast<std::size_t>(ChainOfDate(r.index.month, r.index.day));
    const int16_t last = lookup.chain_tail[d];
    lookup.chain_tail[d] = slot;
    if (lookup.chain_head[d] == kNone) lookup.chain_head[d] = slot;
    r.data.prev = last;
    r.data.next = kNone;
    if (last == kNone) continue;
    if (last >= out.start()) {
      records[static_cast<std::size_t>(last - out.start())].data.next = slot;
    } else if (!out.Patch(last, slot)) {
      result.failure = CopyFailure::kFileProblem;
      return result;
    }
  }

  if (!out.WriteRecords(records) || !out.Finish()) {
    result.failure = CopyFailure::kFileProblem;
    return result;
  }
  result.copied = static_cast<int>(records.size());
  return result;
}

}  // namespace store
