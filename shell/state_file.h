// The state file (DBasName + ".TMP"): one 2897-byte record that carries the handed-over command
// and the run state across a DOS hand-off. Texts are a length byte followed by their
// characters; flags are bytes 0 or 1.
//
//   offset  size      field
//   0       1         kind of command: 1 DOS shell, 2 program, 3 batch file
//   1       51        program to run, capacity 50
//   52      76        its parameters, capacity 75
//   128     80        DBasName directory (ending in '\'), capacity 79
//   208     9         DBasName name, capacity 8
//   217     45        last destination Database of transfer and copy, capacity 44
//   262     63        the line editor's clipboard, capacity 62
//   325     51        backup path, capacity 50
//   376     1         autoget flag
//   377     1         re-sorted-files flag
//   378     1         Modified flag
//   379     1         PasteBuffer loaded
//   380     1         insert mode of the line editor
//   381     1         free-space-report flag
//   382     1         number of stored searches, 0 to 16
//   383     16 x 156  stored searches: 3 option bytes, then nine texts of capacity 16
//   2879    13        paste check marks: Topic, Key, NoteLine1..4, Program, Parameters,
//                     Supp1..3, day and month, year
//   2892    5         the option marks of search and replace
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "session/carried_state.h"
#include "store/text.h"

namespace shell {

inline constexpr std::size_t kStateFileBytes = 2897;
using session::kPasteMarks;
using session::kReplaceMarks;
using session::kSearchWords;
using session::kStoredSearches;
using session::StoredSearch;

// Kinds of handed-over command.
inline constexpr uint8_t kKindDosShell = 1, kKindProgram = 2, kKindBatch = 3;

inline constexpr std::size_t kStoredSearchBytes = 3 + kSearchWords * store::Text<16>::kBytes;
static_assert(kStoredSearchBytes == 156);

struct StateRecord {
  static constexpr std::size_t kKindOffset = 0;
  static constexpr std::size_t kProgramOffset = 1;
  static constexpr std::size_t kParametersOffset = 52;
  static constexpr std::size_t kDirectoryOffset = 128;
  static constexpr std::size_t kNameOffset = 208;
  static constexpr std::size_t kTransferOffset = 217;
  static constexpr std::size_t kClipboardOffset = 262;
  static constexpr std::size_t kBackupPathOffset = 325;
  static constexpr std::size_t kAutogetOffset = 376;
  static constexpr std::size_t kResortedOffset = 377;
  static constexpr std::size_t kModifiedOffset = 378;
  static constexpr std::size_t kPasteLoadedOffset = 379;
  static constexpr std::size_t kInsertModeOffset = 380;
  static constexpr std::size_t kFreeSpaceReportOffset = 381;
  static constexpr std::size_t kSearchCountOffset = 382;
  static constexpr std::size_t kSearchesOffset = 383;
  static constexpr std::size_t kPasteMarksOffset = 2879;
  static constexpr std::size_t kReplaceMarksOffset = 2892;

  uint8_t kind = 0;
  store::Text<50> program;
  store::Text<75> parameters;
  store::Text<79> directory;
  store::Text<8> name;
  store::Text<44> transfer_destination;
  store::Text<62> clipboard;
  store::Text<50> backup_path;
  uint8_t autoget = 0;
  uint8_t resorted_files = 0;
  uint8_t modified = 0;
  uint8_t paste_loaded = 0;
  uint8_t insert_mode = 0;
  uint8_t free_space_report = 0;
  uint8_t search_count = 0;
  std::array<StoredSearch, kStoredSearches> searches{};
  std::array<uint8_t, kPasteMarks> paste_marks{};
  std::array<uint8_t, kReplaceMarks> replace_marks{};

  bool operator==(const StateRecord&) const = default;
};

static_assert(StateRecord::kProgramOffset + store::Text<50>::kBytes ==
              StateRecord::kParametersOffset);
static_assert(StateRecord::kParametersOffset + store::Text<75>::kBytes ==
              StateRecord::kDirectoryOffset);
static_assert(StateRecord::kDirectoryOffset + store::Text<79>::kBytes == StateRecord::kNameOffset);
static_assert(StateRecord::kNameOffset + store::Text<8>::kBytes == StateRecord::kTransferOffset);
static_assert(StateRecord::kTransferOffset + store::Text<44>::kBytes ==
              StateRecord::kClipboardOffset);
static_assert(StateRecord::kClipboardOffset + store::Text<62>::kBytes ==
              StateRecord::kBackupPathOffset);
static_assert(StateRecord::kBackupPathOffset + store::Text<50>::kBytes ==
              StateRecord::kAutogetOffset);
static_assert(StateRecord::kSearchesOffset + kStoredSearches * kStoredSearchBytes ==
              StateRecord::kPasteMarksOffset);
static_assert(StateRecord::kPasteMarksOffset + kPasteMarks == StateRecord::kReplaceMarksOffset);
static_assert(StateRecord::kReplaceMarksOffset + kReplaceMarks == kStateFileBytes);

void EncodeStateRecord(const StateRecord& record, std::span<uint8_t, kStateFileBytes> out);
StateRecord DecodeStateRecord(std::span<const uint8_t, kStateFileBytes> in);

}  // namespace shell
