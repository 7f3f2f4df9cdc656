// PKUNZIP.EXE: restores the files of a ZIP archive.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/dos/dos.h"
#include "stand_ins/archivers.h"

int main(int argc, char** argv) {
  dos::Machine dos = dos::Machine::FromProcess();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return automation::Exit(stand_ins::PkunzipMain(dos, arguments));
}
