// QDSORT.EXE: puts the records of a closed Database in order in its files.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/dos/dos.h"
#include "stand_ins/sorter.h"

int main(int argc, char** argv) {
  dos::Machine dos = dos::Machine::FromProcess();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(dos.DosArgument(argv[i]));
  return automation::Exit(stand_ins::QdsortMain(dos, arguments));
}
