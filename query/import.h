// Bringing records into a Database from CSV or JSON Lines, in the field names qdquery writes.
// Every record is checked before the first is stored: a character the PC character set lacks,
// a line break or other control character in a text, a text longer than its field (unless
// texts are to be cut), a bad date or more records than the Database can take stops the import
// with the file's line and column, and nothing of it is stored. "record" and "joins" are read
// past: record numbers and joins belong to the Database the records came from.
#pragma once

#include <string>
#include <string_view>

#include "store/database.h"

namespace query {

enum class ImportFormat { kCsv, kJsonl };

struct ImportResult {
  bool ok = false;
  int added = 0;
  std::string error;  // "line L, column C: reason" when not ok
};

// db is open and claimed by this program; the records go in through the store's add.
ImportResult ImportRecords(store::Database& db, std::string_view text, ImportFormat format,
                           bool truncate);

// An ISO date as qdquery writes it ("YYYY-MM-DD", zeros for empty parts) into day, month and
// year; an empty text is no date. False for anything else, or a day the month cannot have.
bool ParseIsoDate(std::string_view text, store::IndexEntry& index);

}  // namespace query
