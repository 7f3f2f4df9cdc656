// The command interpreter: a "/C" line, and a batch file started by name with parameters, run in
// this process on a drive in memory. Programs cannot be started from it, and COPY to PRN:
// reaches a print command that takes the bytes and prints nothing. Input: the "/C" line as a
// length-prefixed piece, the rest the batch file X.BAT.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "stand_ins/interpreter.h"

namespace {
// A batch file may loop for ever, as on DOS, until the user stops it; here it is cut short.
constexpr size_t kBatchLines = 100;
// A small disk: a loop of COPY A+A A doubles a file at every turn, and on a large disk each
// input would spend its time moving megabytes. A full disk is a path worth reaching too.
constexpr uint64_t kDiskBytes = uint64_t{64} << 10;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  const std::string_view line = fuzz::TakePiece(input);
  fuzz::MemoryMachine m(kDiskBytes);
  m.drive->MakeDirectories("QUILLDEX");
  m.drive->PutFile("X.BAT", input);
  m.drive->PutFile("DB/T.QDL", "lookup");
  const auto print = [](std::string_view) { return stand_ins::PrintResult::Printed; };
  for (const std::string_view command : {line, std::string_view("X.BAT A \"B C\" D:\\E")}) {
    stand_ins::Interpreter interpreter(m.dos, print);
    interpreter.LimitBatchLines(kBatchLines);
    interpreter.RunCommandLine(command);
  }
  return 0;
}
