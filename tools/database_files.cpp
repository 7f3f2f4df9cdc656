/*
 * Reads the three files of a Database into memory, tests the bytes there, and changes the disk
 * only by setting InUse, erasing temporary files or moving them over the old ones. The tests work
 * on bytes fetched beforehand and open no file themselves. Nothing is remembered between calls, so
 * the caller carries the bytes from step to step: WriteInUse needs the LookupFile bytes read
 * earlier, and ReplaceDatabaseFiles needs the temporary files already written.
 */
#include "tools/database_files.h"

#include <span>

#include "store/bytes.h"
#include "store/check.h"
#include "store/data_record.h"
#include "store/index_entry.h"
#include "store/lookup_table.h"
#include "store/values.h"

namespace tools {

dos::Error ReadWholeFile(dos::Machine& dos, const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  dos::File file;
  if (dos::Error e = file.Open(dos, path, 1, dos::File::Mode::Read); e != dos::kOk) return e;
  const dos::Result<uint64_t> bytes = file.SizeInBytes();
  if (!bytes.ok()) return bytes.error;
  // Exactly 2 GiB still passes; anything larger is refused before memory is asked for.
  if (bytes.value > (uint64_t{1} << 31)) return dos::kOutOfMemory;
  out.resize(bytes.value);
  // An empty file is a success with an empty `out`, and no read is issued for it.
  if (!out.empty()) {
    if (dos::Error e = file.Read(out); e != dos::kOk) return e;
  }
  return file.Close();
}

bool LookupSaysInUse(const std::vector<uint8_t>& lookup) {
  // A record too short to hold InUse gives false, so false alone does not show that the LookupFile
  // is whole.
  if (lookup.size() < store::kLookupBytes) return false;
  return store::DecodeFixed16(lookup.data() + store::LookupTable::kInUseOffset) != store::kNone;
}

bool SizesAgree(const DatabaseBytes& files) {
  const std::size_t records = files.index.size() / store::kIndexEntryBytes;
  // The cap keeps slot numbers below 32767, the value that means none, so each fits an int16_t.
  return files.lookup.size() / store::kLookupBytes == 1 &&
         records == files.data.size() / store::kDataRecordBytes &&
         records <= static_cast<std::size_t>(store::kMaxSlots);
}

std::optional<std::string> FindDamage(const DatabaseBytes& files) {
  store::DatabaseImage image;
  // The checker gets the raw byte lengths as well as the decoded records, since the divisions
  // below drop a partial record at the end.
  image.lookup_bytes = files.lookup.size();
  image.index_bytes = files.index.size();
  image.data_bytes = files.data.size();
  // The span has a fixed length, so it may only be formed over a full record; a shorter LookupFile
  // leaves image.lookup as it was constructed.
  if (files.lookup.size() >= store::kLookupBytes) {
    image.lookup = store::DecodeLookupTable(
        std::span<const uint8_t, store::kLookupBytes>(files.lookup.data(), store::kLookupBytes));
  }
  const std::size_t records = files.index.size() / store::kIndexEntryBytes;
  image.index.reserve(records);
  for (std::size_t i = 0; i < records; ++i) {
    image.index.push_back(store::DecodeIndexEntry(std::span<const uint8_t, store::kIndexEntryBytes>(
        files.index.data() + i * store::kIndexEntryBytes, store::kIndexEntryBytes)));
  }
  // Counted apart from the index, so a differing number of DataRecords reaches the checker as it
  // is and neither loop runs past its own buffer.
  const std::size_t data_records = files.data.size() / store::kDataRecordBytes;
  image.data.reserve(data_records);
  for (std::size_t i = 0; i < data_records; ++i) {
    image.data.push_back(store::DecodeDataRecord(std::span<const uint8_t, store::kDataRecordBytes>(
        files.data.data() + i * store::kDataRecordBytes, store::kDataRecordBytes)));
  }
  const store::CheckReport report = store::CheckImage(image, {.expect_closed = false});
  if (report.sound()) return std::nullopt;
  return report.problems.front().text;
}

std::vector<int> LiveSlots(const DatabaseBytes& files) {
  std::vector<int> live;
  const std::size_t records = files.index.size() / store::kIndexEntryBytes;
  for (std::size_t s = 0; s < records; ++s) {
    // Only the status byte of each entry is looked at. With slots 0 and 2 in use and 1 deleted the
    // result is {0, 2}, a form SlotMap can take as its new order.
    if (files.index[s * store::kIndexEntryBytes + store::IndexEntry::kStatusOffset] !=
        store::kStatusDeleted) {
      live.push_back(static_cast<int>(s));
    }
  }
  return live;
}

dos::Error WriteInUse(dos::Machine& dos, const std::string& dbas_name,
                      const std::vector<uint8_t>& lookup, int16_t in_use) {
  if (lookup.size() < store::kLookupBytes) return dos::kDiskRead;
  // Works on a copy cut to one record, so the caller's bytes keep their old InUse.
  std::vector<uint8_t> record(lookup.begin(), lookup.begin() + store::kLookupBytes);
  store::EncodeFixed16(record.data() + store::LookupTable::kInUseOffset, in_use);
  dos::File file;
  if (dos::Error e = file.Open(dos, dbas_name + store::kLookupExtension, store::kLookupBytes);
      e != dos::kOk) {
    return e;
  }
  if (dos::Error e = file.Seek(0); e != dos::kOk) return e;
  if (dos::Error e = file.Write(record); e != dos::kOk) return e;
  return file.Close();
}

bool AnyTempFileExists(dos::Machine& dos, const std::string& dbas_name) {
  for (const char* ext : {kTempLookupExtension, kTempIndexExtension, kTempDataExtension}) {
    if (dos.Exists(dbas_name + ext)) return true;
  }
  return false;
}

dos::Error EraseTempFiles(dos::Machine& dos, const std::string& dbas_name) {
  dos::Error first = dos::kOk;
  for (const char* ext : {kTempLookupExtension, kTempIndexExtension, kTempDataExtension}) {
    if (!dos.Exists(dbas_name + ext)) continue;
    const dos::Error e = dos.Erase(dbas_name + ext);
    // Goes on after a failure so that the remaining files are still tried; a later error does not
    // displace the first.
    if (first == dos::kOk) first = e;
  }
  return first;
}

dos::Error ReplaceDatabaseFiles(dos::Machine& dos, const std::string& dbas_name, int* failed_step) {
  const std::pair<const char*, const char*> steps[] = {
      {kTempIndexExtension, store::kIndexExtension},
      {kTempDataExtension, store::kDataExtension},
      {kTempLookupExtension, store::kLookupExtension}};
  int step = 0;
  for (const auto& [from, to] : steps) {
    // Steps count from 1: a failure on the DataFile reports 2, with the index already replaced and
    // not put back. On success failed_step is left untouched.
    ++step;
    if (const dos::Error e = dos.Replace(dbas_name + from, dbas_name + to); e != dos::kOk) {
      if (failed_step) *failed_step = step;
      return e;
    }
  }
  return dos::kOk;
}

}  // namespace tools
