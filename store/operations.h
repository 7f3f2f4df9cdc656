// Operation numbers the record store passes to FailureReporter::FileError. The number names
// the action and the file in the error report and decides whether the program goes on:
// of the store's numbers only 14 and 15 (erasing the DataFile or the LookupFile) continue.
#pragma once

namespace store::op {

inline constexpr int kOpenDataFile = 1;      // naming, creating or opening the DataFile
inline constexpr int kCloseDataFile = 2;     //
inline constexpr int kReadDataFile = 3;      // positioning in (also before a write) or reading
inline constexpr int kWriteDataFile = 4;     //
inline constexpr int kOpenLookupFile = 5;    // naming, creating or opening the LookupFile
inline constexpr int kCloseLookupFile = 6;   //
inline constexpr int kWriteLookupFile = 8;   //
inline constexpr int kEraseDataFile = 14;    // continues
inline constexpr int kEraseLookupFile = 15;  // continues
inline constexpr int kOpenIndexFile = 21;    // naming, creating or opening the IndexFile
inline constexpr int kCloseIndexFile = 22;   //
inline constexpr int kReadIndexFile = 23;    // positioning in (also before a write) or reading
inline constexpr int kWriteIndexFile = 24;   //
inline constexpr int kEraseIndexFile = 25;   //

// True for the store's operations after whose report the program goes on.
inline constexpr bool Continues(int operation) {
  return operation == kEraseDataFile || operation == kEraseLookupFile;
}

}  // namespace store::op
