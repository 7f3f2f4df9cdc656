/*
 * Walks the slots of a Database block by block: the first Next opens the files and sizes the
 * block, and later calls step through it, refilling it from where the last read left the handle.
 * One file fills the blocks and sets the number of slots; with kIndexThenData the DataFile is read
 * only by position. Once end_ leaves kRunning, Next gives false without touching the files.
 */
#include "store/record_scan.h"

#include <algorithm>
#include <array>
#include <span>

#include "store/journal.h"
#include "store/operations.h"

namespace store {

namespace {

bool BlocksOfData(ScanParts parts) {
  return parts == ScanParts::kData;
}

int BlockRecords(ScanParts parts) {
  return BlocksOfData(parts) ? kDataScanBlock : kIndexScanBlock;
}

int RecordBytes(ScanParts parts) {
  return BlocksOfData(parts) ? kDataRecordBytes : kIndexEntryBytes;
}

}  // namespace

RecordScan::RecordScan(Database& db, ScanParts parts, InterruptCheck interrupted)
    : db_(db), parts_(parts), interrupted_(std::move(interrupted)) {}

RecordScan::~RecordScan() {
  // A scan left early still gives its handles back; failures then are not worth a report.
  index_file_.Close();
  data_file_.Close();
}

// Sets end_ before reporting, so the scan is already over should the reporter return.
bool RecordScan::Fail(int operation, dos::Error error) {
  end_ = ScanEnd::kFailed;
  ReportFailure(db_, operation, error);
  return false;
}

bool RecordScan::Open() {
  opened_ = true;
  if (!IsUsable(db_)) {
    end_ = ScanEnd::kFailed;
    return false;
  }
  const bool index = parts_ != ScanParts::kData;
  const bool data = parts_ != ScanParts::kIndex;
  if (index) {
    if (dos::Error e = index_file_.Open(*db_.dos, DatabaseFile(db_, kIndexExtension),
                                        kIndexEntryBytes, dos::File::Mode::Read);
        e != dos::kOk) {
      return Fail(op::kOpenIndexFile, e);
    }
  }
  if (data) {
    if (dos::Error e = data_file_.Open(*db_.dos, DatabaseFile(db_, kDataExtension),
                                       kDataRecordBytes, dos::File::Mode::Read);
        e != dos::kOk) {
      return Fail(op::kOpenDataFile, e);
    }
  }
  dos::File& blocks = BlocksOfData(parts_) ? data_file_ : index_file_;
  const dos::Result<uint32_t> records = blocks.SizeInRecords();
  if (!records.ok()) {
    return Fail(BlocksOfData(parts_) ? op::kReadDataFile : op::kReadIndexFile, records.error);
  }
  // Records past the last slot a Database can have are no records of it.
  total_ = static_cast<int>(std::min<uint32_t>(records.value, kMaxSlots));
  block_.resize(static_cast<std::size_t>(BlockRecords(parts_)) * RecordBytes(parts_));
  return true;
}

bool RecordScan::ReadBlock() {
  // With 2,500 IndexEntries the blocks start at 0, 1,100 and 2,200 and hold 1,100, 1,100 and 300;
  // the next call finds first at 2,500 and closes the files.
  const int first = block_first_ + block_count_;
  if (first >= total_) {
    CloseFiles();
    return false;
  }
  // Comes after the end test, so a scan that has visited its last slot ends as kDone without being
  // asked.
  if (first > 0 && interrupted_ && interrupted_()) {
    end_ = ScanEnd::kInterrupted;
    return false;
  }
  const int count = std::min(BlockRecords(parts_), total_ - first);
  const std::span<uint8_t> bytes(block_.data(),
                                 static_cast<std::size_t>(count) * RecordBytes(parts_));
  dos::File& file = BlocksOfData(parts_) ? data_file_ : index_file_;
  if (dos::Error e = file.Read(bytes); e != dos::kOk) {
    return Fail(BlocksOfData(parts_) ? op::kReadDataFile : op::kReadIndexFile, e);
  }
  OverlayKept(db_, BlocksOfData(parts_) ? JournalledFile::kData : JournalledFile::kIndex, first,
              bytes);
  // At the end or on an interrupt the function has returned before this, so both values still
  // frame the block slot_ is in and data() can decode from it.
  block_first_ = first;
  block_count_ = count;
  return true;
}

void RecordScan::CloseFiles() {
  // Set before closing so that a failed close can turn it into kFailed; the second file is closed
  // even when the first close failed.
  end_ = ScanEnd::kDone;
  if (index_file_.is_open()) {
    if (dos::Error e = index_file_.Close(); e != dos::kOk) Fail(op::kCloseIndexFile, e);
  }
  if (data_file_.is_open()) {
    if (dos::Error e = data_file_.Close(); e != dos::kOk) Fail(op::kCloseDataFile, e);
  }
}

bool RecordScan::Next() {
  if (end_ != ScanEnd::kRunning) return false;
  if (!opened_ && !Open()) return false;
  // slot_ starts at -1 and the block empty, so the first call compares 0 >= 0 and reads. A false
  // return leaves slot_ on the last slot visited, which keeps visited() right.
  if (slot_ + 1 >= block_first_ + block_count_ && !ReadBlock()) return false;
  ++slot_;
  const std::size_t at = static_cast<std::size_t>(slot_ - block_first_) * RecordBytes(parts_);
  data_read_ = false;
  if (!BlocksOfData(parts_)) {
    index_ = DecodeIndexEntry(
        std::span<const uint8_t, kIndexEntryBytes>(block_.data() + at, kIndexEntryBytes));
  }
  return true;
}

std::span<const uint8_t, kDataRecordBytes> RecordScan::data_bytes() const {
  const std::size_t at = static_cast<std::size_t>(slot_ - block_first_) * kDataRecordBytes;
  return std::span<const uint8_t, kDataRecordBytes>(block_.data() + at, kDataRecordBytes);
}

const DataRecord& RecordScan::data() {
  if (data_read_) return data_;
  if (parts_ == ScanParts::kData) {
    // Still in the block after the scan has ended, as the record it was on.
    if (slot_ >= block_first_ && slot_ < block_first_ + block_count_) {
      data_ = DecodeDataRecord(data_bytes());
      data_read_ = true;
    }
    return data_;
  }
  if (parts_ != ScanParts::kIndexThenData || end_ != ScanEnd::kRunning) return data_;
  // Blanked first so that a failed read does not hand back the record of an earlier slot; the
  // failure also ends the scan, so asking again gives the same blank.
  data_ = DataRecord{};
  std::array<uint8_t, kDataRecordBytes> bytes{};
  if (!ReadKept(db_, JournalledFile::kData, slot_, bytes)) {
    if (dos::Error e = data_file_.ReadAt(static_cast<uint32_t>(slot_), bytes); e != dos::kOk) {
      Fail(op::kReadDataFile, e);
      return data_;
    }
  }
  data_ = DecodeDataRecord(bytes);
  data_read_ = true;
  return data_;
}

}  // namespace store
