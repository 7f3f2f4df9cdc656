/*
 * Links two records by storing each one's slot in the first free place of the other's joins, where
 * store::kNone marks a free place. Both records are read and all refusals decided on the copies in
 * memory before anything is written.
 */
#include "session/joins.h"

#include <algorithm>

#include "store/journal.h"

namespace session {
namespace {

using Joins = std::array<int16_t, store::kJoinPlaces>;

int FirstFreePlace(const Joins& joins) {
  const auto it = std::find(joins.begin(), joins.end(), store::kNone);
  return it == joins.end() ? -1 : static_cast<int>(it - joins.begin());
}

bool Lists(const Joins& joins, int16_t slot) {
  return std::find(joins.begin(), joins.end(), slot) != joins.end();
}

// False (and a failure the Database reports) when the read fails; live tells whether it holds
// a live record.
bool ReadLiveData(store::Database& db, int16_t slot, store::DataRecord& data, bool& live) {
  live = false;
  // A slot that is not stored counts as not live rather than as a failure, so the caller refuses
  // the pair.
  if (!store::IsStoredSlot(db, slot)) return true;
  if (!store::ReadDataRecord(db, slot, data)) return false;
  live = data.status == store::kStatusLive;
  return true;
}

}  // namespace

JoinResult JoinRecords(store::Database& db, int16_t source, int16_t picked) {
  if (picked == source) return JoinResult::kRefused;
  store::DataRecord source_data, picked_data;
  bool source_live = false, picked_live = false;
  if (!ReadLiveData(db, source, source_data, source_live)) return JoinResult::kFailed;
  if (!source_live) return JoinResult::kRefused;
  if (!ReadLiveData(db, picked, picked_data, picked_live)) return JoinResult::kFailed;
  if (!picked_live) return JoinResult::kRefused;
  const int picked_place = FirstFreePlace(picked_data.joins);
  const int source_place = FirstFreePlace(source_data.joins);
  // A place of -1 has to be caught here, before it is cast to an unsigned index.
  if (Lists(picked_data.joins, source) || Lists(source_data.joins, picked) || picked_place < 0 ||
      source_place < 0) {
    return JoinResult::kRefused;
  }
  picked_data.joins[static_cast<std::size_t>(picked_place)] = source;
  source_data.joins[static_cast<std::size_t>(source_place)] = picked;
  store::ClampTexts(picked_data);
  store::ClampTexts(source_data);
  db.modified = true;
  store::AtomicGroup group(db);  // both sides of the join, or neither
  // The chain stops at the first failure, so Commit is reached only after both writes succeeded;
  // modified stays set even when the result is kFailed.
  if (!store::WriteDataRecord(db, picked, picked_data) ||
      !store::WriteDataRecord(db, source, source_data) || !group.Commit()) {
    return JoinResult::kFailed;
  }
  return JoinResult::kJoined;
}

}  // namespace session
