// make_help SOURCE OUTPUT: builds the help file from its readable source at build time.
//
// The source is UTF-8 text: lines starting with "#" are comments, "@N title" starts subject N
// (1 to 32), and the lines after it are the subject's display lines, at most ten of at most
// 47 characters in the PC character set. Any broken rule is reported as "SOURCE:LINE: ..." and
// fails the build, so the program never ships a help text the panel would cut. SOURCE and
// OUTPUT are host paths; OUTPUT is made under its DOS name (upper case), as every file the suite
// makes.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "output/help_file.h"
#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/input/cp437.h"

namespace {

struct Subject {
  int first_line = 0;  // where its "@" line is, for the messages
  std::vector<std::string> lines;
};

class Problems {
 public:
  explicit Problems(std::string source) : source_(std::move(source)) {}
  void At(int line, const std::string& text) {
    std::string message = source_;
    message += ':';
    message += std::to_string(line);
    message += ": ";
    message += text;
    console::WriteError(message);
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::string source_;
  int count_ = 0;
};

std::optional<int> SubjectNumber(const std::string& line) {
  size_t i = 1;
  int n = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && n < 1000) {
    n = 10 * n + (line[i] - '0');
    ++i;
  }
  if (i == 1 || (i < line.size() && line[i] != ' ')) return std::nullopt;
  return n;
}

bool HasControlCharacter(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    console::WriteError("usage: make_help SOURCE OUTPUT");
    return automation::Exit(2);
  }
  dos::Machine dos = dos::Machine::FromProcess();
  const dos::Result<std::string> source = dos.DosPathOfHost(argv[1]);
  const dos::Result<std::string> target = dos.DosPathOfHost(argv[2]);
  dos::TextFile in;
  if (!source.ok() || !target.ok() || in.OpenRead(dos, source.value) != dos::kOk) {
    console::WriteError(std::string("make_help: cannot read ") + argv[1]);
    return automation::Exit(1);
  }

  Problems problems(argv[1]);
  std::map<int, Subject> subjects;
  Subject* current = nullptr;
  int line_number = 0;
  for (;;) {
    std::string line;
    bool at_end = false;
    if (in.ReadLine(line, &at_end) != dos::kOk) {
      problems.At(line_number, "read error");
      break;
    }
    if (at_end) break;
    ++line_number;
    if (line.starts_with("#")) continue;
    if (line.starts_with("@")) {
      const std::optional<int> n = SubjectNumber(line);
      if (!n.has_value() || *n < 1 || *n > output::kHelpSubjects) {
        problems.At(line_number, "a subject is numbered 1 to 32: \"@N title\"");
        current = nullptr;
        continue;
      }
      if (subjects.contains(*n)) problems.At(line_number, "subject given twice");
      current = &subjects[*n];
      *current = Subject{line_number, {}};
      continue;
    }
    if (current == nullptr) {
      if (!line.empty()) problems.At(line_number, "text before the first subject");
      continue;
    }
    const std::optional<std::string> pc = input::ExactUtf8ToCp437(line);
    if (!pc.has_value()) {
      problems.At(line_number, "not UTF-8, or a character the PC character set lacks");
      continue;
    }
    if (HasControlCharacter(*pc)) problems.At(line_number, "a control character");
    if (pc->size() > output::kHelpLineMax) {
      std::string text = "longer than 47 characters (";
      text += std::to_string(pc->size());
      text += ")";
      problems.At(line_number, text);
    }
    current->lines.push_back(*pc);
  }
  in.Close();
  for (int n = 1; n <= output::kHelpSubjects; ++n) {
    const auto found = subjects.find(n);
    if (found == subjects.end()) {
      std::string text = "subject ";
      text += std::to_string(n);
      text += " is missing";
      problems.At(line_number, text);
      continue;
    }
    // Blank lines at a subject's end only separate it from the next one in the source.
    std::vector<std::string>& lines = found->second.lines;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > static_cast<size_t>(output::kHelpLinesPerSubject)) {
      problems.At(found->second.first_line, "more than ten lines");
    }
  }
  if (problems.count() > 0) return automation::Exit(1);

  dos::File out;
  dos::Error error = out.Create(dos, target.value, output::kHelpRecordBytes);
  for (int n = 1; n <= output::kHelpSubjects && error == dos::kOk; ++n) {
    const std::vector<std::string>& lines = subjects[n].lines;
    for (int i = 0; i < output::kHelpLinesPerSubject && error == dos::kOk; ++i) {
      const std::string line =
          i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : "";
      error = out.Write(output::EncodeHelpRecord(line));
    }
  }
  if (error == dos::kOk) error = out.Close();
  if (error != dos::kOk) {
    console::WriteError(std::string("make_help: cannot write ") + argv[2]);
    return automation::Exit(1);
  }
  return automation::Exit(0);
}
