// Values shared by every Database file and every record reference.
#pragma once

#include <cstdint>

namespace store {

// "None" in every record reference (no record, empty chain, end of chain, empty join place,
// empty free list) and "no free slots" in FreeCount; also InUse's "not in use" value.
inline constexpr int16_t kNone = 32767;
// InUse while a program has the Database open.
inline constexpr int16_t kInUse = 32766;

// A Database holds at most this many slots, 0 to 31,999.
inline constexpr int kMaxSlots = 32000;
// Date chains 0 (undated) to 366 (31 December).
inline constexpr int kChainCount = 367;
// Join places of a DataRecord.
inline constexpr int kJoinPlaces = 8;

// Record status bytes of an IndexEntry and a DataRecord.
inline constexpr uint8_t kStatusLive = 'E';
inline constexpr uint8_t kStatusDeleted = 'D';

// CreatorVersion written into a new LookupFile.
inline constexpr int16_t kCreatorVersion = 102;

// File extensions of the three files of a Database.
inline constexpr const char* kLookupExtension = ".QDL";
inline constexpr const char* kIndexExtension = ".QDI";
inline constexpr const char* kDataExtension = ".QDD";
// The temporary look-up file the condensing and sorting programs write beside a Database;
// while it exists beside a claimed LookupFile the Database may be half replaced.
inline constexpr const char* kTempLookupExtension = ".TFL";

}  // namespace store
