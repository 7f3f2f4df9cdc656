// A pass over every slot of the open Database in slot order, reading the files in large blocks
// through handles of its own: what Get, Search, Replace, export, listings, pick lists and the
// tools build on.
//
//   for (store::RecordScan scan(db, store::ScanParts::kIndex); scan.Next();) {
//     if (Matches(scan.index())) list.Append(scan.slot());
//   }
//   if (scan.end() == store::ScanEnd::kFailed) ...
//
// kIndex reads IndexEntries in blocks of 1,100 (63,800 bytes); kData DataRecords in blocks of
// 144 (65,376 bytes); kIndexThenData IndexEntries in blocks, and a slot's DataRecord on demand
// by seeking (data()), for scans that look at the data only where the index did not decide.
// Deleted slots are visited too: the caller looks at their status.
//
// Between blocks the scan asks its interrupt check, if it has one, whether to stop (a key or a
// click in a long operation); a stopped scan has visited whole blocks only, so what the caller
// did with them is consistent. File failures are reported through the Database's reporter with
// the store's operation numbers, as the record transfers report them, and end the scan.
//
// Inside an atomic group (store/journal.h) the scan sees the records the group has written
// over slots the files hold; records it has appended are past the scan's end.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/dos/dos.h"
#include "store/data_record.h"
#include "store/database.h"
#include "store/index_entry.h"

namespace store {

enum class ScanParts { kIndex, kData, kIndexThenData };
enum class ScanEnd { kRunning, kDone, kInterrupted, kFailed };

inline constexpr int kIndexScanBlock = 1100;
inline constexpr int kDataScanBlock = 144;

// True when the scan is to stop (asked before each block but the first).
using InterruptCheck = std::function<bool()>;

class RecordScan {
 public:
  RecordScan(Database& db, ScanParts parts, InterruptCheck interrupted = {});
  ~RecordScan();
  RecordScan(const RecordScan&) = delete;
  RecordScan& operator=(const RecordScan&) = delete;

  // Moves to the next slot: false at the end, when interrupted, or after a failure.
  bool Next();
  // The slot the scan is on (valid after Next gave true).
  int slot() const { return slot_; }
  // Its IndexEntry (kIndex, kIndexThenData).
  const IndexEntry& index() const { return index_; }
  // Its DataRecord: from the block (kData, decoded when first asked for), or read now
  // (kIndexThenData; a failure ends the scan and gives the blank record).
  const DataRecord& data();
  // Its DataRecord's bytes in the block (kData), for a scan that decodes only what it looks at.
  std::span<const uint8_t, kDataRecordBytes> data_bytes() const;
  ScanEnd end() const { return end_; }
  // Slots in the files when the scan began; slots visited so far. For progress counters.
  int total() const { return total_; }
  int visited() const { return slot_ + 1; }

 private:
  bool Open();
  bool ReadBlock();
  bool Fail(int operation, dos::Error error);
  void CloseFiles();

  Database& db_;
  ScanParts parts_;
  InterruptCheck interrupted_;
  dos::File index_file_, data_file_;  // the scan's own handles
  std::vector<uint8_t> block_;
  int block_first_ = 0, block_count_ = 0;
  int total_ = 0;
  int slot_ = -1;
  bool opened_ = false;
  bool data_read_ = false;  // data_ holds slot_'s DataRecord
  IndexEntry index_;
  DataRecord data_;
  ScanEnd end_ = ScanEnd::kRunning;
};

}  // namespace store
