/*
 * Converts the run state between a StateRecord and its fixed 2897-byte image. Both directions
 * address each field by its absolute offset from the start of the buffer, so the order of the
 * statements does not matter, but a field has to be handled in both functions to survive a round
 * trip. The fixed-extent spans make the buffer size part of the type; reading and writing the file
 * is left to the caller.
 */
#include "shell/state_file.h"

#include <algorithm>

namespace shell {

void EncodeStateRecord(const StateRecord& r, std::span<uint8_t, kStateFileBytes> out) {
  uint8_t* b = out.data();
  // The fields together cover the whole record, so these zeros remain only where a text's encoding
  // leaves part of its capacity unwritten.
  std::fill(out.begin(), out.end(), 0);
  b[StateRecord::kKindOffset] = r.kind;
  r.program.Encode(b + StateRecord::kProgramOffset);
  r.parameters.Encode(b + StateRecord::kParametersOffset);
  r.directory.Encode(b + StateRecord::kDirectoryOffset);
  r.name.Encode(b + StateRecord::kNameOffset);
  r.transfer_destination.Encode(b + StateRecord::kTransferOffset);
  r.clipboard.Encode(b + StateRecord::kClipboardOffset);
  r.backup_path.Encode(b + StateRecord::kBackupPathOffset);
  b[StateRecord::kAutogetOffset] = r.autoget;
  b[StateRecord::kResortedOffset] = r.resorted_files;
  b[StateRecord::kModifiedOffset] = r.modified;
  b[StateRecord::kPasteLoadedOffset] = r.paste_loaded;
  b[StateRecord::kInsertModeOffset] = r.insert_mode;
  b[StateRecord::kFreeSpaceReportOffset] = r.free_space_report;
  b[StateRecord::kSearchCountOffset] = r.search_count;
  // All 16 slots are written whatever search_count says, which keeps the marks behind them at
  // their fixed offsets.
  for (int i = 0; i < kStoredSearches; ++i) {
    const StoredSearch& s = r.searches[static_cast<std::size_t>(i)];
    // Slot i = 2 starts at 383 + 2 * 156 = 695; its word w = 1 lies at 695 + 3 + 17 = 715.
    uint8_t* at = b + StateRecord::kSearchesOffset + i * kStoredSearchBytes;
    std::copy(s.options.begin(), s.options.end(), at);
    for (int w = 0; w < kSearchWords; ++w) {
      s.words[static_cast<std::size_t>(w)].Encode(at + 3 + w * store::Text<16>::kBytes);
    }
  }
  std::copy(r.paste_marks.begin(), r.paste_marks.end(), b + StateRecord::kPasteMarksOffset);
  std::copy(r.replace_marks.begin(), r.replace_marks.end(), b + StateRecord::kReplaceMarksOffset);
}

StateRecord DecodeStateRecord(std::span<const uint8_t, kStateFileBytes> in) {
  const uint8_t* b = in.data();
  StateRecord r;
  r.kind = b[StateRecord::kKindOffset];
  r.program.Decode(b + StateRecord::kProgramOffset);
  r.parameters.Decode(b + StateRecord::kParametersOffset);
  r.directory.Decode(b + StateRecord::kDirectoryOffset);
  r.name.Decode(b + StateRecord::kNameOffset);
  r.transfer_destination.Decode(b + StateRecord::kTransferOffset);
  r.clipboard.Decode(b + StateRecord::kClipboardOffset);
  r.backup_path.Decode(b + StateRecord::kBackupPathOffset);
  r.autoget = b[StateRecord::kAutogetOffset];
  r.resorted_files = b[StateRecord::kResortedOffset];
  r.modified = b[StateRecord::kModifiedOffset];
  r.paste_loaded = b[StateRecord::kPasteLoadedOffset];
  r.insert_mode = b[StateRecord::kInsertModeOffset];
  r.free_space_report = b[StateRecord::kFreeSpaceReportOffset];
  r.search_count = b[StateRecord::kSearchCountOffset];
  for (int i = 0; i < kStoredSearches; ++i) {
    StoredSearch& s = r.searches[static_cast<std::size_t>(i)];
    const uint8_t* at = b + StateRecord::kSearchesOffset + i * kStoredSearchBytes;
    // Exactly the three option bytes; the words are read from at + 3 onwards.
    std::copy_n(at, 3, s.options.begin());
    for (int w = 0; w < kSearchWords; ++w) {
      s.words[static_cast<std::size_t>(w)].Decode(at + 3 + w * store::Text<16>::kBytes);
    }
  }
  // The counts come from the constants because b carries no length: 2879 + 13 = 2892, then 2892 +
  // 5 = 2897, the record's end.
  std::copy_n(b + StateRecord::kPasteMarksOffset, kPasteMarks, r.paste_marks.begin());
  std::copy_n(b + StateRecord::kReplaceMarksOffset, kReplaceMarks, r.replace_marks.begin());
  return r;
}

}  // namespace shell
