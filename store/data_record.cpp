/*
 * Converts a DataRecord between its fields in memory and its 454 bytes in the DataFile. The
 * encoder and the decoder walk the same offsets from the header, so a field added or moved must
 * change in both. They keep no state and do no file access; the caller supplies the bytes. Links,
 * Joins and Status pass through unchecked, so code that follows a decoded slot number must test
 * its range first.
 */
#include "store/data_record.h"

#include <algorithm>

#include "store/bytes.h"

namespace store {

void EncodeDataRecord(const DataRecord& record, std::span<uint8_t, kDataRecordBytes> out) {
  uint8_t* p = out.data();
  EncodeFixed16(p + DataRecord::kNextOffset, record.next);
  EncodeFixed16(p + DataRecord::kPrevOffset, record.prev);
  // Place i lies at 4 + 2 * i: the eighth, i = 7, fills bytes 18 and 19, just before Status at 20.
  for (int i = 0; i < kJoinPlaces; ++i) {
    EncodeFixed16(p + DataRecord::kJoinsOffset + 2 * i, record.joins[i]);
  }
  p[DataRecord::kStatusOffset] = record.status;
  record.topic.Encode(p + DataRecord::kTopicOffset);
  record.supp1.Encode(p + DataRecord::kSupp1Offset);
  record.supp2.Encode(p + DataRecord::kSupp2Offset);
  record.supp3.Encode(p + DataRecord::kSupp3Offset);
  record.note_line1.Encode(p + DataRecord::kNoteLine1Offset);
  record.note_line2.Encode(p + DataRecord::kNoteLine2Offset);
  record.note_line3.Encode(p + DataRecord::kNoteLine3Offset);
  record.note_line4.Encode(p + DataRecord::kNoteLine4Offset);
  record.program.Encode(p + DataRecord::kProgramOffset);
  record.parameters.Encode(p + DataRecord::kParametersOffset);
  // Carried through as found, so that reading a record and writing it back does not blank these
  // five bytes.
  std::copy(record.reserved.begin(), record.reserved.end(), p + DataRecord::kReservedOffset);
}

DataRecord DecodeDataRecord(std::span<const uint8_t, kDataRecordBytes> in) {
  const uint8_t* p = in.data();
  DataRecord record;
  record.next = DecodeFixed16(p + DataRecord::kNextOffset);
  record.prev = DecodeFixed16(p + DataRecord::kPrevOffset);
  for (int i = 0; i < kJoinPlaces; ++i) {
    record.joins[i] = DecodeFixed16(p + DataRecord::kJoinsOffset + 2 * i);
  }
  record.status = p[DataRecord::kStatusOffset];
  record.topic.Decode(p + DataRecord::kTopicOffset);
  record.supp1.Decode(p + DataRecord::kSupp1Offset);
  record.supp2.Decode(p + DataRecord::kSupp2Offset);
  record.supp3.Decode(p + DataRecord::kSupp3Offset);
  record.note_line1.Decode(p + DataRecord::kNoteLine1Offset);
  record.note_line2.Decode(p + DataRecord::kNoteLine2Offset);
  record.note_line3.Decode(p + DataRecord::kNoteLine3Offset);
  record.note_line4.Decode(p + DataRecord::kNoteLine4Offset);
  record.program.Decode(p + DataRecord::kProgramOffset);
  record.parameters.Decode(p + DataRecord::kParametersOffset);
  std::copy_n(p + DataRecord::kReservedOffset, DataRecord::kReservedBytes, record.reserved.begin());
  return record;
}

// Takes the whole record's span but decodes only from bytes 20 to 41, sparing a scan the links and
// the other nine texts.
StatusAndTopic DecodeStatusAndTopic(std::span<const uint8_t, kDataRecordBytes> in) {
  StatusAndTopic out;
  out.status = in[DataRecord::kStatusOffset];
  out.topic.Decode(in.data() + DataRecord::kTopicOffset);
  return out;
}

}  // namespace store
