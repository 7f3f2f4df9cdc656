// Writing a renumbered Database beside the old one: the three temporary files created
// first, then the IndexFile's entries in the map's order (the first pass), the DataFile's
// records with their references renumbered (the second pass), and the look-up record; each
// file flushed to the disk and closed. The old files are only read (from memory).
#pragma once

#include <functional>
#include <string>

#include "platform/dos/dos.h"
#include "tools/database_files.h"
#include "tools/renumber.h"

namespace tools {

inline constexpr std::size_t kIndexBlockEntries = 1100;
inline constexpr std::size_t kDataBlockRecords = 140;

struct RewriteHooks {
  // 1 before the entries, 2 before the records, 3 before the look-up record
  std::function<void(int pass)> pass_started;
  CopyWatch watch;  // between blocks and after each record
};

struct RewriteResult {
  enum class Kind { kDone, kStopped, kTempFailed };
  Kind kind = Kind::kDone;
  const char* temp_extension = nullptr;  // the temporary file that failed (kTempFailed)
  dos::Error error = dos::kOk;
};

// Files left behind by a stopped or failed rewrite are closed but not erased: the caller
// erases them (its messages differ).
RewriteResult WriteRenumberedFiles(dos::Machine& dos, const std::string& dbas_name,
                                   const DatabaseBytes& files, const SlotMap& map,
                                   const RewriteHooks& hooks = {});

}  // namespace tools
