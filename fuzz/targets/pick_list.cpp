// A PickList file, read as the chooser and the viewer read it: every record, and Find's
// bisection for a text taken from the input's first bytes. Input: the text as a length-prefixed
// piece, the rest the file.
#include "retrieval/pick_list.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/text.h"
#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  const std::string_view asked = fuzz::TakePiece(input).substr(0, 16);
  const std::string text = asked.empty() ? std::string(1, 'A') : config::UpperCase(asked);
  fuzz::MemoryMachine m;
  m.drive->PutFile("DB/T.PLK", input);
  retrieval::PickListReader reader;
  if (reader.Open(m.dos, "C:\\DB\\T.PLK") != dos::kOk) return 0;
  std::string word;
  for (int i = -1; i <= reader.count(); ++i) (void)reader.Read(i, word);
  (void)retrieval::FindPageTop(reader.count(), text, [&](int i, std::string& out) {
    return reader.Read(i, out) == dos::kOk;
  });
  reader.Close();
  return 0;
}
