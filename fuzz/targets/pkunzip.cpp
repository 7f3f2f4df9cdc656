// A ZIP archive given to pkunzip, read from a drive in memory and unpacked into a directory of
// it. Whatever the archive holds, nothing may be written outside that directory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_machine.h"
#include "stand_ins/archivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MemoryMachine m;
  m.drive->PutFile("IN/A.ZIP", fuzz::Bytes(data, size));
  m.drive->MakeDirectories("OUT");
  (void)stand_ins::PkunzipMain(m.dos, {"C:\\IN\\A.ZIP", "C:\\OUT"});
  const dos::Result<std::vector<dos::DirEntry>> root = m.dos.List("C:\\*.*");
  const dos::Result<std::vector<dos::DirEntry>> in = m.dos.List("C:\\IN\\*.*");
  if (!root.ok() || root.value.size() != 2 || !in.ok() || in.value.size() != 1) std::abort();
  return 0;
}
