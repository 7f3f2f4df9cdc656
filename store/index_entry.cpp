/*
 * Converts an IndexEntry to and from its fixed-size file record; both directions share the same
 * offset constants, so a field added to one must be added to the other.
 */
#include "store/index_entry.h"

#include "store/bytes.h"

namespace store {

// The fixed span extent makes passing an array of another size a compile error, so no length is
// checked here.
void EncodeIndexEntry(const IndexEntry& entry, std::span<uint8_t, kIndexEntryBytes> out) {
  uint8_t* p = out.data();
  p[IndexEntry::kStatusOffset] = entry.status;
  EncodeFixed32(p + IndexEntry::kAddOrderOffset, entry.add_order);
  p[IndexEntry::kDayOffset] = entry.day;
  p[IndexEntry::kMonthOffset] = entry.month;
  EncodeFixed16(p + IndexEntry::kYearOffset, entry.year);
  entry.key.Encode(p + IndexEntry::kKeyOffset);
}

IndexEntry DecodeIndexEntry(std::span<const uint8_t, kIndexEntryBytes> in) {
  const uint8_t* p = in.data();
  IndexEntry entry;
  entry.status = p[IndexEntry::kStatusOffset];
  entry.add_order = DecodeFixed32(p + IndexEntry::kAddOrderOffset);
  entry.day = p[IndexEntry::kDayOffset];
  entry.month = p[IndexEntry::kMonthOffset];
  entry.year = DecodeFixed16(p + IndexEntry::kYearOffset);
  entry.key.Decode(p + IndexEntry::kKeyOffset);
  return entry;
}

}  // namespace store
