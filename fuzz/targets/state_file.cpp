// The hand-off's state file and list file, as the database program reads them back after a
// DOS command: input is the state file's bytes (its first 2897, fewer for a short file), the
// rest the list file's.
#include "shell/state_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "session/session.h"
#include "shell/hand_off.h"
#include "shell/terminate.h"
#include "store/database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  const std::string_view state = input.substr(0, shell::kStateFileBytes);
  fuzz::MemoryMachine m;
  m.drive->PutFile("DB/T.TMP", state);
  if (input.size() > state.size()) m.drive->PutFile("DB/T.THL", input.substr(state.size()));
  session::Session app(m.dos);
  store::SetDatabaseName(app.db, "C:\\DB\\", "T");
  try {
    shell::ReadStateFile(app);
    shell::ReadListFile(app);
  } catch (const shell::Termination&) {
    // A file that cannot be read ends the program before its screens exist.
  }
  // The list as read must be one the screens can show, and what was read is written back at the
  // next hand-off.
  const session::ItemList& list = *app.list;
  if (list.count < 0 || list.count > static_cast<int>(session::kItemListCapacity) ||
      list.current < 0 || list.current > list.count || list.retrace_depth < 0 ||
      list.retrace_depth > static_cast<int>(session::kRetraceCapacity) ||
      app.carried.stored_search_count < 0 ||
      app.carried.stored_search_count > static_cast<int>(shell::kStoredSearches)) {
    std::abort();
  }
  std::array<uint8_t, shell::kStateFileBytes> bytes{};
  shell::EncodeStateRecord(shell::CaptureState(app), bytes);
  return 0;
}
