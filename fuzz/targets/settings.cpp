// The settings file beside the programs, read as every program of the suite reads it.
#include "config/settings.h"

#include <cstddef>
#include <cstdint>

#include "config/environment.h"
#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryMachine m;
  m.drive->PutFile("QUILLDEX/QUILLDEX.INI", fuzz::Bytes(data, size));
  config::Settings settings;
  (void)config::ReadSettingsFile(m.dos, "C:\\QUILLDEX\\QDMAIN.EXE", settings);
  config::ApplyReversedDateStyle(settings);
  (void)config::EffectiveDateStyle(settings);
  return 0;
}
