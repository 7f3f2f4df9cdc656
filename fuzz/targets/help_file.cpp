// The help file, every subject read as the help panel reads it.
#include "output/help_file.h"

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryMachine m;
  m.drive->PutFile("QUILLDEX/QUILLDEX.HLP", fuzz::Bytes(data, size));
  output::HelpFile help;
  if (!help.Open(m.dos, "C:\\QUILLDEX\\QUILLDEX.HLP")) return 0;
  for (int subject = 0; subject <= output::kHelpSubjects + 1; ++subject) {
    (void)help.ReadSubject(subject);
  }
  help.Close();
  return 0;
}
