// The run state that lives across a DOS hand-off: carried out in the state file and taken back
// when the program starts again (besides what lives elsewhere: the Modified flag in the
// Database, the clipboard and insert mode in the toolkit, the PasteBuffer in the ItemList
// block).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/text.h"

namespace session {

inline constexpr int kStoredSearches = 16;
inline constexpr int kSearchWords = 9;
inline constexpr int kPasteMarks = 13;
inline constexpr int kReplaceMarks = 5;

// One stored search, kept byte for byte; its meaning belongs to keyword search.
struct StoredSearch {
  std::array<uint8_t, 3> options{};
  std::array<store::Text<16>, kSearchWords> words{};
  bool operator==(const StoredSearch&) const = default;
};

// The paste check marks, in this order; a field is pasted when its mark is not 0.
namespace paste {
inline constexpr int kTopic = 0, kKey = 1, kNoteLine1 = 2, kNoteLine2 = 3, kNoteLine3 = 4,
                     kNoteLine4 = 5, kProgram = 6, kParameters = 7, kSupp1 = 8, kSupp2 = 9,
                     kSupp3 = 10, kDayAndMonth = 11, kYear = 12;
}  // namespace paste
using PasteChecks = std::array<uint8_t, kPasteMarks>;

struct CarriedState {
  bool autoget = true;
  bool resorted_files = false;       // set before a physical sort is handed to the sorter
  bool free_space_report = false;    // set by a compressed backup before its hand-off
  std::string transfer_destination;  // last destination Database of transfer and copy
  std::string backup_path;           // starts as the DefaultBackupPath setting
  int stored_search_count = 0;       // 0..16
  std::array<StoredSearch, kStoredSearches> searches{};
  PasteChecks paste_marks{};
  // Search and replace starts on "Search whole database" and "Ask before modifying?".
  std::array<uint8_t, kReplaceMarks> replace_marks{1, 0, 0, 0, 1};
  // The command part of the next hand-off.
  uint8_t kind = 0;
  std::string program;     // at most 50 characters
  std::string parameters;  // at most 75 characters
};

}  // namespace session
