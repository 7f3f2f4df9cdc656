// The consistency checker: verifies the rules that tie the three files of a Database
// together, as a closed Database must satisfy them. Used by the dbcheck developer program and
// by the tests (which also check an open Database against its in-memory look-up table).
//
// The rules, numbered as the checker reports them:
//   1  IndexFile and DataFile hold the same number N of whole records, N <= 32,000; the
//      LookupFile holds exactly one whole 2048-byte record.
//   2  InUse is 32767.
//   3  Every live slot lies on exactly one date chain, that of its day and month; chains are
//      doubly linked from ChainHead to ChainTail.
//   4  Every deleted slot lies on the free list from FreeHead; FreeCount is its length
//      (32767 when empty).
//   5  The number of live records is N minus FreeCount.
//   6  Joins are mutual, packed at the front, never name a deleted slot or one slot twice.
//   7  Each live record's AddOrder is unique and between 1 and AddCounter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "store/data_record.h"
#include "store/database.h"
#include "store/index_entry.h"
#include "store/lookup_table.h"

namespace store {

// The three files of a Database as read: their sizes and their whole records.
struct DatabaseImage {
  uint64_t lookup_bytes = 0;
  uint64_t index_bytes = 0;
  uint64_t data_bytes = 0;
  std::optional<LookupTable> lookup;  // when the LookupFile holds at least one whole record
  std::vector<IndexEntry> index;
  std::vector<DataRecord> data;
};

struct LoadedDatabase {
  bool readable = false;
  std::string error;  // which file could not be read, when not readable
  DatabaseImage image;
};

// Reads the three files of DBasName (a DOS path without extension).
LoadedDatabase LoadDatabase(dos::Machine& dos, std::string_view dbas_name);

struct CheckProblem {
  int rule = 0;  // 1 to 7 as above
  std::string text;
};

struct CheckReport {
  std::vector<CheckProblem> problems;
  bool sound() const { return problems.empty(); }
  bool Broken(int rule) const;
};

struct CheckOptions {
  bool expect_closed = true;  // rule 2: InUse must be 32767
};

CheckReport CheckImage(const DatabaseImage& image, const CheckOptions& options = {});

struct DatabaseCheck {
  bool readable = false;
  std::string error;
  CheckReport report;
};

// Loads and checks a closed Database.
DatabaseCheck CheckDatabase(dos::Machine& dos, std::string_view dbas_name);

// Checks an open Database: its IndexFile and DataFile on disk with the look-up table in
// memory (the LookupFile on disk is out of date while open). Rule 2 is not checked.
DatabaseCheck CheckOpenDatabase(const Database& db);

}  // namespace store
