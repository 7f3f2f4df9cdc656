// The IndexFile (".QDI"): no header, one 58-byte IndexEntry per slot.
//
//   offset  size  field
//   0       1     Status    'E' live, 'D' deleted
//   1       4     AddOrder  int32 AddCounter after it was raised for this record's add
//   5       1     Day       1-31, 0 undated
//   6       1     Month     1-12, 0 undated
//   7       2     Year      int16, 0 when none
//   9       49    Key       text, capacity 48
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "store/text.h"
#include "store/values.h"

namespace store {

inline constexpr std::size_t kIndexEntryBytes = 58;

struct IndexEntry {
  static constexpr std::size_t kStatusOffset = 0;
  static constexpr std::size_t kAddOrderOffset = 1;
  static constexpr std::size_t kDayOffset = 5;
  static constexpr std::size_t kMonthOffset = 6;
  static constexpr std::size_t kYearOffset = 7;
  static constexpr std::size_t kKeyOffset = 9;

  uint8_t status = ' ';   // Status
  int32_t add_order = 0;  // AddOrder
  uint8_t day = 0;        // Day
  uint8_t month = 0;      // Month
  int16_t year = 0;       // Year
  Text<48> key;           // Key

  bool operator==(const IndexEntry&) const = default;
};

static_assert(IndexEntry::kKeyOffset + Text<48>::kBytes == kIndexEntryBytes);

void EncodeIndexEntry(const IndexEntry& entry, std::span<uint8_t, kIndexEntryBytes> out);
IndexEntry DecodeIndexEntry(std::span<const uint8_t, kIndexEntryBytes> in);

}  // namespace store
