/*
 * Builds the renumbered copy of a Database in three temporary files, working from bytes already in
 * memory. The index entries and data records go through CopyInBlocks, which follows the map and
 * reports a stop or a failed write; the look-up record is written last, in one piece. The first
 * problem ends the work, and the result names the temporary file concerned. The caller replaces
 * the old files only after kDone.
 */
#include "tools/rewrite.h"

#include <span>
#include <vector>

#include "store/data_record.h"
#include "store/index_entry.h"
#include "store/lookup_table.h"

namespace tools {
namespace {

RewriteResult Failed(const char* extension, dos::Error error) {
  return {RewriteResult::Kind::kTempFailed, extension, error};
}

// Flushes and closes; the first failure.
dos::Error Finish(dos::File& file) {
  const dos::Error flushed = file.Flush();
  // Close runs even when the flush failed, so that the file is not left open; the flush error is
  // the one reported, as it came first.
  const dos::Error closed = file.Close();
  return flushed != dos::kOk ? flushed : closed;
}

}  // namespace

RewriteResult WriteRenumberedFiles(dos::Machine& dos, const std::string& dbas_name,
                                   const DatabaseBytes& files, const SlotMap& map,
                                   const RewriteHooks& hooks) {
  dos::File lookup, index, data;
  // All three are created before the first hook is called, so a name or disk problem shows up
  // before any progress is displayed.
  if (dos::Error e = lookup.Create(dos, dbas_name + kTempLookupExtension, store::kLookupBytes);
      e != dos::kOk) {
    return Failed(kTempLookupExtension, e);
  }
  if (dos::Error e = index.Create(dos, dbas_name + kTempIndexExtension, store::kIndexEntryBytes);
      e != dos::kOk) {
    return Failed(kTempIndexExtension, e);
  }
  if (dos::Error e = data.Create(dos, dbas_name + kTempDataExtension, store::kDataRecordBytes);
      e != dos::kOk) {
    return Failed(kTempDataExtension, e);
  }

  if (hooks.pass_started) hooks.pass_started(1);
  // No edit function is given, hence the {}; the data pass below hands in renumber at the same
  // place.
  switch (CopyInBlocks(index, files.index, store::kIndexEntryBytes, map, kIndexBlockEntries, {},
                       hooks.watch)) {
    case CopyResult::kStopped:
      return {RewriteResult::Kind::kStopped};
    case CopyResult::kWriteFailed:
      return Failed(kTempIndexExtension, dos::kDiskWrite);
    case CopyResult::kDone:
      break;
  }

  if (hooks.pass_started) hooks.pass_started(2);
  // The span must hold at least kDataRecordBytes, because the fixed-size view is made from the
  // bare pointer without a check. The same size is passed to CopyInBlocks below.
  const auto renumber = [&map](std::span<uint8_t> record) {
    RenumberDataRecord(
        std::span<uint8_t, store::kDataRecordBytes>(record.data(), store::kDataRecordBytes), map);
  };
  switch (CopyInBlocks(data, files.data, store::kDataRecordBytes, map, kDataBlockRecords, renumber,
                       hooks.watch)) {
    case CopyResult::kStopped:
      return {RewriteResult::Kind::kStopped};
    case CopyResult::kWriteFailed:
      return Failed(kTempDataExtension, dos::kDiskWrite);
    case CopyResult::kDone:
      break;
  }

  if (hooks.pass_started) hooks.pass_started(3);
  // Works on a copy, since files is read-only here and the caller still uses the old record to
  // give its claim back. files.lookup must hold at least kLookupBytes.
  std::vector<uint8_t> table(files.lookup.begin(), files.lookup.begin() + store::kLookupBytes);
  RenumberLookup(std::span<uint8_t, store::kLookupBytes>(table.data(), store::kLookupBytes), map);
  if (dos::Error e = lookup.Write(table); e != dos::kOk) return Failed(kTempLookupExtension, e);

  // Errors held back until the flush or close surface here, so kDone is given only after all three
  // files have passed both.
  if (dos::Error e = Finish(index); e != dos::kOk) return Failed(kTempIndexExtension, e);
  if (dos::Error e = Finish(data); e != dos::kOk) return Failed(kTempDataExtension, e);
  if (dos::Error e = Finish(lookup); e != dos::kOk) return Failed(kTempLookupExtension, e);
  return {};
}

}  // namespace tools
