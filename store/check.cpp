/*
 * Loads the three files of a Database into memory and tests them against numbered rules,
 * collecting each breach as a problem with its rule number and a text. Loading decodes the whole
 * records and keeps the raw byte counts; a Checker then runs over that image and reads no file
 * itself. Sizes come first, because they settle how many slots the later passes may index.
 * CheckDatabase judges the files alone, while CheckOpenDatabase puts the look-up table held in
 * memory in place of the one read.
 */
#include "store/check.h"

#include <algorithm>
#include <set>

#include "store/day_of_year.h"

namespace store {

namespace {

// Reads a whole file in one transfer; empty when it has no bytes.
dos::Error ReadWholeFile(dos::Machine& dos, const std::string& path, std::vector<uint8_t>& out) {
  // LoadDatabase passes the same buffer for each file, so bytes of the previous one must not
  // survive an early return.
  out.clear();
  dos::File file;
  if (dos::Error e = file.Open(dos, path, 1, dos::File::Mode::Read); e != dos::kOk) return e;
  const dos::Result<uint64_t> bytes = file.SizeInBytes();
  if (!bytes.ok()) return bytes.error;
  if (bytes.value == 0) return dos::kOk;
  // Refused before the buffer is allocated; a file of exactly 2 GiB still passes.
  if (bytes.value > (uint64_t{1} << 31)) return dos::kOutOfMemory;
  out.resize(bytes.value);
  return file.Read(out);
}

std::string Slot(int slot) {
  return "slot " + std::to_string(slot);
}

// One pass over one image. Run moves the report out, so a Checker is good for a single Run.
class Checker {
 public:
  Checker(const DatabaseImage& image, const CheckOptions& options)
      : image_(image), options_(options) {}

  CheckReport Run() {
    CheckSizes();
    // Every later pass indexes both halves of a slot, so the shorter file sets the limit: 12 index
    // entries and 10 data records give slots 0 to 9.
    records_ = static_cast<int>(std::min(image_.index.size(), image_.data.size()));
    CheckStatuses();
    // Without a look-up table there are no heads or counters to check against. For an image from
    // LoadDatabase the short LookupFile has by now been reported under rule 1.
    if (!image_.lookup) return std::move(report_);
    const LookupTable& table = *image_.lookup;
    if (options_.expect_closed && table.in_use != kNone) {
      Add(2, "InUse is " + std::to_string(table.in_use) + ", not 32767");
    }
    CheckChains(table);
    CheckFreeList(table);
    CheckLiveCount(table);
    CheckJoins();
    CheckAddOrders(table);
    return std::move(report_);
  }

 private:
  void Add(int rule, std::string text) { report_.problems.push_back({rule, std::move(text)}); }

  // Only the IndexEntry half decides; CheckStatuses reports a DataRecord that differs. The slot
  // must have passed InRange first.
  bool Live(int slot) const { return image_.index[slot].status == kStatusLive; }
  bool InRange(int slot) const { return slot >= 0 && slot < records_; }

  void CheckSizes() {
    // Whole division ignores a partial record at the end, so the files are compared by whole
    // records only.
    const uint64_t index_records = image_.index_bytes / kIndexEntryBytes;
    const uint64_t data_records = image_.data_bytes / kDataRecordBytes;
    if (index_records != data_records) {
      Add(1, "IndexFile holds " + std::to_string(index_records) + " records, DataFile " +
                 std::to_string(data_records));
    }
    if (std::max(index_records, data_records) > static_cast<uint64_t>(kMaxSlots)) {
      Add(1, "more than 32000 records");
    }
    if (image_.lookup_bytes / kLookupBytes != 1) {
      Add(1, "LookupFile has " + std::to_string(image_.lookup_bytes) +
                 " bytes, not one whole 2048-byte record");
    }
  }

  void CheckStatuses() {
    for (int s = 0; s < records_; ++s) {
      const uint8_t status = image_.index[s].status;
      if (status != kStatusLive && status != kStatusDeleted) {
        Add(3, Slot(s) + ": IndexEntry Status is neither 'E' nor 'D'");
      } else if (image_.data[s].status != status) {
        // The IndexEntry picks the rule: a live entry belongs to the date chains (3), a deleted
        // one to the free list (4).
        Add(status == kStatusLive ? 3 : 4, Slot(s) + ": IndexEntry and DataRecord Status differ");
      }
    }
  }

  void CheckChains(const LookupTable& table) {
    // Shared by all chains, so a slot reached a second time is caught whether from another chain
    // or from a circle in its own.
    std::vector<int> chain_of(records_, -1);
    for (int d = 0; d < kChainCount; ++d) {
      const int head = table.chain_head[d];
      const int tail = table.chain_tail[d];
      // Named only when a problem is found: a sound Database has 366 chains to walk.
      const auto name = [d] { return "chain " + std::to_string(d); };
      if (head == kNone) {
        if (tail != kNone) Add(3, name() + ": empty but ChainTail is " + std::to_string(tail));
        continue;
      }
      // The head must have no Prev. For a chain 4, 9, 2 the expected Prevs are 32767, 4 and 9, and
      // ChainTail must be 2.
      int prev = kNone;
      int slot = head;
      int steps = 0;
      while (slot != kNone) {
        if (!InRange(slot)) {
          Add(3, name() + ": link to " + Slot(slot) + " outside the files");
          break;
        }
        if (chain_of[slot] >= 0) {
          Add(3,
              name() + ": " + Slot(slot) + " already on chain " + std::to_string(chain_of[slot]));
          // Following the link further would repeat slots already checked, without end in the case
          // of a circle.
          break;
        }
        chain_of[slot] = d;
        if (++steps > records_) break;
        const IndexEntry& entry = image_.index[slot];
        const DataRecord& record = image_.data[slot];
        if (!Live(slot)) Add(3, name() + ": " + Slot(slot) + " is not live");
        if (ChainOfDate(entry.month, entry.day) != d) {
          Add(3, name() + ": " + Slot(slot) + " is dated for another chain");
        }
        if (record.prev != prev) {
          Add(3, name() + ": " + Slot(slot) + " Prev is " + std::to_string(record.prev) +
                     ", expected " + std::to_string(prev));
        }
        prev = slot;
        slot = record.next;
      }
      // A walk broken off early leaves slot at a real link, so the tail is compared only when the
      // chain came to its end.
      if (slot == kNone && prev != tail) {
        Add(3, name() + ": ChainTail is " + std::to_string(tail) + ", chain ends at " +
                   std::to_string(prev));
      }
    }
    // Also catches the slots cut off behind a broken link.
    for (int s = 0; s < records_; ++s) {
      if (Live(s) && chain_of[s] < 0) Add(3, Slot(s) + ": live but on no chain");
    }
  }

  // Walks from FreeHead through Next. A slot on both this list and a date chain is reported at
  // least once, since its Status cannot be live and deleted together.
  void CheckFreeList(const LookupTable& table) {
    std::vector<bool> on_list(records_, false);
    int length = 0;
    int slot = table.free_head;
    while (slot != kNone) {
      if (!InRange(slot)) {
        Add(4, "free list links to " + Slot(slot) + " outside the files");
        break;
      }
      if (on_list[slot]) {
        Add(4, "free list runs in a circle at " + Slot(slot));
        break;
      }
      on_list[slot] = true;
      ++length;
      if (image_.index[slot].status != kStatusDeleted) {
        Add(4, "free list holds " + Slot(slot) + ", which is not deleted");
      }
      slot = image_.data[slot].next;
    }
    for (int s = 0; s < records_; ++s) {
      if (image_.index[s].status == kStatusDeleted && !on_list[s]) {
        Add(4, Slot(s) + ": deleted but not on the free list");
      }
    }
    // An empty free list is stored as 32767, the value OneFreeSlotLess writes in place of 0.
    if (table.free_count == 0) {
      Add(4, "FreeCount is 0, not 32767");
    } else if (FreeSlots(table) != length) {
      Add(4, "FreeCount is " + std::to_string(table.free_count) + ", free list holds " +
                 std::to_string(length));
    }
  }

  void CheckLiveCount(const LookupTable& table) {
    int live = 0;
    for (int s = 0; s < records_; ++s) live += Live(s) ? 1 : 0;
    // With 10 slots and 3 of them free, exactly 7 must be live.
    if (live != records_ - FreeSlots(table)) {
      Add(5, std::to_string(live) + " live records, but N - FreeCount is " +
                 std::to_string(records_ - FreeSlots(table)));
    }
  }

  // Joins must be packed from the first place, free of duplicates and mutual. A record joined to
  // itself passes, as its own list is then the one searched for the way back.
  void CheckJoins() {
    for (int a = 0; a < records_; ++a) {
      if (!Live(a)) continue;
      const auto& joins = image_.data[a].joins;
      bool empty_seen = false;
      for (int i = 0; i < kJoinPlaces; ++i) {
        const int b = joins[i];
        if (b == kNone) {
          empty_seen = true;
          continue;
        }
        const auto where = [a, i] { return Slot(a) + " Joins[" + std::to_string(i + 1) + "]"; };
        if (empty_seen) Add(6, where() + ": used place after an empty one");
        // Searches only the places before i, so a pair of equal joins is reported once, at the
        // later place.
        if (std::find(joins.begin(), joins.begin() + i, b) != joins.begin() + i) {
          Add(6, where() + ": " + Slot(b) + " listed twice");
        }
        if (!InRange(b)) {
          Add(6, where() + ": " + Slot(b) + " outside the files");
        } else if (!Live(b)) {
          Add(6, where() + ": " + Slot(b) + " is deleted");
        } else {
          const auto& back = image_.data[b].joins;
          if (std::find(back.begin(), back.end(), a) == back.end()) {
            Add(6, where() + ": " + Slot(b) + " does not list " + Slot(a));
          }
        }
      }
    }
  }

  // Gaps are allowed, since deleted records leave them: with AddCounter 5, orders 1, 3 and 5 pass,
  // while a 6 or a second 3 is reported.
  void CheckAddOrders(const LookupTable& table) {
    std::set<int32_t> orders;
    for (int s = 0; s < records_; ++s) {
      if (!Live(s)) continue;
      const int32_t order = image_.index[s].add_order;
      if (order < 1 || order > table.add_counter) {
        Add(7, Slot(s) + ": AddOrder " + std::to_string(order) + " outside 1 to AddCounter " +
                   std::to_string(table.add_counter));
      }
      if (!orders.insert(order).second) {
        Add(7, Slot(s) + ": AddOrder " + std::to_string(order) + " not unique");
      }
    }
  }

  // Both are held by reference, so the image and options must outlive the Checker.
  const DatabaseImage& image_;
  const CheckOptions& options_;
  int records_ = 0;
  CheckReport report_;
};

}  // namespace

bool CheckReport::Broken(int rule) const {
  return std::any_of(problems.begin(), problems.end(),
                     [rule](const CheckProblem& p) { return p.rule == rule; });
}

namespace {

// Reads one file of the Database whole; on failure says which one in loaded.error.
bool LoadFile(dos::Machine& dos, const std::string& path, std::vector<uint8_t>& bytes,
              LoadedDatabase& loaded) {
  if (dos::Error e = ReadWholeFile(dos, path, bytes); e != dos::kOk) {
    loaded.error = path + ": DOS error " + std::to_string(e);
    return false;
  }
  return true;
}

// The whole records of a file; a partial tail is left out.
template <class Record, std::size_t kBytes>
std::vector<Record> DecodeRecords(const std::vector<uint8_t>& bytes,
                                  Record (*decode)(std::span<const uint8_t, kBytes>)) {
  std::vector<Record> records;
  // With 100-byte records a 250-byte file would give records at 0 and 100 and drop the last 50
  // bytes.
  for (std::size_t at = 0; at + kBytes <= bytes.size(); at += kBytes) {
    records.push_back(decode(std::span<const uint8_t, kBytes>(bytes.data() + at, kBytes)));
  }
  return records;
}

}  // namespace

// Stops at the first file that fails, leaving readable unset and the image only partly filled.
LoadedDatabase LoadDatabase(dos::Machine& dos, std::string_view dbas_name) {
  LoadedDatabase loaded;
  DatabaseImage& image = loaded.image;
  const std::string base(dbas_name);
  std::vector<uint8_t> bytes;

  if (!LoadFile(dos, base + kLookupExtension, bytes, loaded)) return loaded;
  // The raw size is kept because a file too short for a table leaves image.lookup empty, and only
  // the size can then say why.
  image.lookup_bytes = bytes.size();
  if (bytes.size() >= kLookupBytes) {
    image.lookup =
        DecodeLookupTable(std::span<const uint8_t, kLookupBytes>(bytes.data(), kLookupBytes));
  }
  if (!LoadFile(dos, base + kIndexExtension, bytes, loaded)) return loaded;
  image.index_bytes = bytes.size();
  // The record type and its size are both deduced from the decoder, so the step through the bytes
  // matches what it takes.
  image.index = DecodeRecords(bytes, &DecodeIndexEntry);
  if (!LoadFile(dos, base + kDataExtension, bytes, loaded)) return loaded;
  image.data_bytes = bytes.size();
  image.data = DecodeRecords(bytes, &DecodeDataRecord);
  loaded.readable = true;
  return loaded;
}

CheckReport CheckImage(const DatabaseImage& image, const CheckOptions& options) {
  return Checker(image, options).Run();
}

DatabaseCheck CheckDatabase(dos::Machine& dos, std::string_view dbas_name) {
  DatabaseCheck check;
  LoadedDatabase loaded = LoadDatabase(dos, dbas_name);
  check.readable = loaded.readable;
  check.error = loaded.error;
  // An unreadable Database keeps an empty report, so no problems means sound only when readable is
  // set.
  if (loaded.readable) check.report = CheckImage(loaded.image);
  return check;
}

DatabaseCheck CheckOpenDatabase(const Database& db) {
  DatabaseCheck check;
  LoadedDatabase loaded = LoadDatabase(*db.dos, db.directory + db.name);
  check.readable = loaded.readable;
  check.error = loaded.error;
  if (!loaded.readable) return check;
  // The operations on an open Database change db.lookup in memory, so that table is the one to
  // hold against the records. Its size is set to one whole record to match, or rule 1 would judge
  // the file's.
  loaded.image.lookup = db.lookup;
  loaded.image.lookup_bytes = kLookupBytes;
  check.report = CheckImage(loaded.image, CheckOptions{.expect_closed = false});
  return check;
}

}  // namespace store
