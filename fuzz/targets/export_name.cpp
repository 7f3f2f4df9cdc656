// The names the export dialog takes: a file name the user types is accepted only when it is a
// plain name of the Database's directory, never a device or one of the Database's own files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/text.h"
#include "fuzz/fuzz_machine.h"
#include "retrieval/export.h"
#include "store/database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name = fuzz::Bytes(data, size);
  const bool valid = config::ValidFileName(name);
  const bool acceptable = retrieval::AcceptableExportName(name);
  store::Database db;
  store::SetDatabaseName(db, "C:\\DB\\", "T");
  const bool acceptable_here = retrieval::AcceptableExportName(db, name);
  // An accepted name never leaves the directory and never names one of the three files.
  if (acceptable && name.find_first_of("\\/:") != std::string_view::npos) std::abort();
  if (acceptable_here && !acceptable) std::abort();
  if (acceptable_here) {
    const std::string upper = config::UpperCase(name);
    if (upper == "T.QDL" || upper == "T.QDI" || upper == "T.QDD") std::abort();
  }
  (void)valid;
  return 0;
}
