// What the launcher reads after a hand-off: the TransientFile's drive from the settings file,
// the TransientFile, and the command part of the state file. Input: the settings file and the
// TransientFile as length-prefixed pieces, the rest the state record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "launcher/launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  const std::string_view settings = fuzz::TakePiece(input);
  const std::string_view transient = fuzz::TakePiece(input);
  fuzz::MemoryMachine m;
  m.drive->PutFile("QUILLDEX/QUILLDEX.INI", settings);
  m.drive->PutFile("QUILLDEX.$$$", transient);
  (void)launcher::ReadTransientDrive(m.dos, "C:\\QUILLDEX\\QDMAIN.EXE");
  (void)launcher::TakeTransientFile(m.dos, 'C');
  std::vector<uint8_t> record(input.begin(), input.end());
  record.resize(launcher::kStateRecordBytes);
  (void)launcher::DecodeHandOffCommand(record);
  return 0;
}
