// Joining two records: both list each other in their Joins, used places first. The rule both
// screens need: the MAIN screen starts a join, the LIST screen's pick completes it.
#pragma once

#include <cstdint>

#include "store/database.h"

namespace session {

enum class JoinResult {
  kJoined,   // both records written
  kRefused,  // nothing written: the pair cannot be joined
  kFailed,   // a file failure, reported by the Database
};

// Joins source and picked. Refused when they are the same record (which would list one slot
// twice), when either is no live record inside the files, when either lists the other already,
// or when either has no free join place.
JoinResult JoinRecords(store::Database& db, int16_t source, int16_t picked);

}  // namespace session
