// The three files of a closed Database as the maintenance programs and the sorter handle
// them: read whole, once; checked before anything is written; and replaced by new files
// written beside them under the temporary extensions, each renamed over its old file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "store/values.h"

namespace tools {

inline constexpr const char* kTempLookupExtension = store::kTempLookupExtension;
inline constexpr const char* kTempIndexExtension = ".TFI";
inline constexpr const char* kTempDataExtension = ".TFD";

struct DatabaseBytes {
  std::vector<uint8_t> lookup;
  std::vector<uint8_t> index;
  std::vector<uint8_t> data;
};

// Reads one file whole in one transfer.
dos::Error ReadWholeFile(dos::Machine& dos, const std::string& path, std::vector<uint8_t>& out);

// Whether the LookupFile says a program has the Database open (InUse other than 32767).
bool LookupSaysInUse(const std::vector<uint8_t>& lookup);

// Whether the sizes agree: one whole LookupFile record, as many IndexEntries as DataRecords,
// and no more than 32,000 of them.
bool SizesAgree(const DatabaseBytes& files);

// The first thing found wrong by the consistency checker (InUse not looked at), or nothing
// when the Database is sound: what makes renumbering unsafe, since a reference that points
// outside the files or into a deleted slot would point nowhere afterwards.
std::optional<std::string> FindDamage(const DatabaseBytes& files);

// The live slots in slot order.
std::vector<int> LiveSlots(const DatabaseBytes& files);

// Writes InUse (32766 claims, 32767 releases) into the LookupFile's record in place; the
// other bytes are those of `lookup` as read.
dos::Error WriteInUse(dos::Machine& dos, const std::string& dbas_name,
                      const std::vector<uint8_t>& lookup, int16_t in_use);

// Whether any of DBasName's temporary files exists.
bool AnyTempFileExists(dos::Machine& dos, const std::string& dbas_name);
// Erases those that exist; the first failure.
dos::Error EraseTempFiles(dos::Machine& dos, const std::string& dbas_name);

// The replace step: .TFI over .QDI, .TFD over .QDD, then .TFL over .QDL. The LookupFile goes
// last, so an interruption leaves the old, still claimed LookupFile beside a .TFL, which no
// program takes for a sound Database. failed_step (when given) says which rename failed.
dos::Error ReplaceDatabaseFiles(dos::Machine& dos, const std::string& dbas_name,
                                int* failed_step = nullptr);

}  // namespace tools
