// The DataFile (".QDD"): no header, one 454-byte DataRecord per slot.
//
//   offset  size  field
//   0       2     Next        next slot on the date chain (live) or the free list (deleted)
//   2       2     Prev        previous slot on the date chain (live); no meaning when deleted
//   4       16    Joins       eight int16 slots, used places first, empty ones 32767
//   20      1     Status      same as the IndexEntry's
//   21      21    Topic       text, capacity 20
//   42      21    Supp1       text, capacity 20
//   63      21    Supp2       text, capacity 20
//   84      21    Supp3       text, capacity 20
//   105     63    NoteLine1   text, capacity 62
//   168     63    NoteLine2   text, capacity 62
//   231     63    NoteLine3   text, capacity 62
//   294     63    NoteLine4   text, capacity 62
//   357     41    Program     text, capacity 40
//   398     51    Parameters  text, capacity 50
//   449     5     reserved    spaces in a record started from a blank record
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "store/text.h"
#include "store/values.h"

namespace store {

inline constexpr std::size_t kDataRecordBytes = 454;

struct DataRecord {
  static constexpr std::size_t kNextOffset = 0;
  static constexpr std::size_t kPrevOffset = 2;
  static constexpr std::size_t kJoinsOffset = 4;
  static constexpr std::size_t kStatusOffset = 20;
  static constexpr std::size_t kTopicOffset = 21;
  static constexpr std::size_t kSupp1Offset = 42;
  static constexpr std::size_t kSupp2Offset = 63;
  static constexpr std::size_t kSupp3Offset = 84;
  static constexpr std::size_t kNoteLine1Offset = 105;
  static constexpr std::size_t kNoteLine2Offset = 168;
  static constexpr std::size_t kNoteLine3Offset = 231;
  static constexpr std::size_t kNoteLine4Offset = 294;
  static constexpr std::size_t kProgramOffset = 357;
  static constexpr std::size_t kParametersOffset = 398;
  static constexpr std::size_t kReservedOffset = 449;
  static constexpr std::size_t kReservedBytes = 5;

  int16_t next = kNone;                                   // Next
  int16_t prev = kNone;                                   // Prev
  std::array<int16_t, kJoinPlaces> joins = EmptyJoins();  // Joins[1..8] at index 0..7
  uint8_t status = ' ';                                   // Status
  Text<20> topic;                                         // Topic
  Text<20> supp1;                                         // Supp1
  Text<20> supp2;                                         // Supp2
  Text<20> supp3;                                         // Supp3
  Text<62> note_line1;                                    // NoteLine1
  Text<62> note_line2;                                    // NoteLine2
  Text<62> note_line3;                                    // NoteLine3
  Text<62> note_line4;                                    // NoteLine4
  Text<40> program;                                       // Program
  Text<50> parameters;                                    // Parameters
  std::array<uint8_t, kReservedBytes> reserved = {' ', ' ', ' ', ' ', ' '};

  bool operator==(const DataRecord&) const = default;

  static constexpr std::array<int16_t, kJoinPlaces> EmptyJoins() {
    std::array<int16_t, kJoinPlaces> joins{};
    joins.fill(kNone);
    return joins;
  }
};

static_assert(DataRecord::kJoinsOffset + 2 * kJoinPlaces == DataRecord::kStatusOffset);
static_assert(DataRecord::kTopicOffset + Text<20>::kBytes == DataRecord::kSupp1Offset);
static_assert(DataRecord::kSupp3Offset + Text<20>::kBytes == DataRecord::kNoteLine1Offset);
static_assert(DataRecord::kNoteLine4Offset + Text<62>::kBytes == DataRecord::kProgramOffset);
static_assert(DataRecord::kProgramOffset + Text<40>::kBytes == DataRecord::kParametersOffset);
static_assert(DataRecord::kParametersOffset + Text<50>::kBytes == DataRecord::kReservedOffset);
static_assert(DataRecord::kReservedOffset + DataRecord::kReservedBytes == kDataRecordBytes);

void EncodeDataRecord(const DataRecord& record, std::span<uint8_t, kDataRecordBytes> out);
DataRecord DecodeDataRecord(std::span<const uint8_t, kDataRecordBytes> in);

// The Status and the Topic alone, for the scans that look at nothing else of a DataRecord.
struct StatusAndTopic {
  uint8_t status = ' ';
  Text<20> topic;
};
StatusAndTopic DecodeStatusAndTopic(std::span<const uint8_t, kDataRecordBytes> in);

}  // namespace store
