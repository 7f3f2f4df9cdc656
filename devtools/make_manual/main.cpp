// make_manual SOURCE OUTPUT: the manual as the viewer shows it, from its readable source.
//
// The source is UTF-8 text with LF line ends; the manual is the same text in the PC character
// set with CR LF line ends. A character the PC set lacks, a tab or another control character, or
// a line wider than 78 columns (the viewer's screen less its margin) is reported as
// "SOURCE:LINE: ..." and fails the build. SOURCE and OUTPUT are host paths; OUTPUT is made under
// its DOS name (upper case), as every file the suite makes.
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/input/cp437.h"

namespace {

constexpr size_t kWidest = 78;

void Problem(const char* source, int line, std::string_view text) {
  std::string message = source;
  message += ':';
  message += std::to_string(line);
  message += ": ";
  message += text;
  console::WriteError(message);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    console::WriteError("usage: make_manual SOURCE OUTPUT");
    return automation::Exit(2);
  }
  dos::Machine dos = dos::Machine::FromProcess();
  const dos::Result<std::string> source = dos.DosPathOfHost(argv[1]);
  const dos::Result<std::string> target = dos.DosPathOfHost(argv[2]);
  dos::TextFile in;
  if (!source.ok() || !target.ok() || in.OpenRead(dos, source.value) != dos::kOk) {
    console::WriteError(std::string("make_manual: cannot read ") + argv[1]);
    return automation::Exit(1);
  }
  std::vector<std::string> lines;
  int problems = 0;
  for (int number = 1;; ++number) {
    std::string line;
    bool at_end = false;
    if (in.ReadLine(line, &at_end) != dos::kOk) {
      Problem(argv[1], number, "read error");
      ++problems;
      break;
    }
    if (at_end) break;
    const std::optional<std::string> pc = input::ExactUtf8ToCp437(line);
    if (!pc.has_value()) {
      Problem(argv[1], number, "not UTF-8, or a character the PC character set lacks");
      ++problems;
      continue;
    }
    for (char c : *pc) {
      if (static_cast<unsigned char>(c) < 32 || c == 127) {
        Problem(argv[1], number, "a tab or another control character");
        ++problems;
        break;
      }
    }
    if (pc->size() > kWidest) {
      Problem(argv[1], number, "wider than 78 columns");
      ++problems;
    }
    lines.push_back(*pc);
  }
  in.Close();
  if (problems > 0) return automation::Exit(1);

  dos::TextFile out;
  dos::Error error = out.Create(dos, target.value);
  for (const std::string& line : lines) {
    if (error == dos::kOk) error = out.WriteLine(line);
  }
  if (error == dos::kOk) error = out.Close();
  if (error != dos::kOk) {
    console::WriteError(std::string("make_manual: cannot write ") + argv[2]);
    return automation::Exit(1);
  }
  return automation::Exit(0);
}
