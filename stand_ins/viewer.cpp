#include "stand_ins/viewer.h"

#include "platform/automation/script.h"
#include "platform/console/console.h"
#include "platform/dos/cp437.h"
#include "stand_ins/private/whole_file.h"

namespace stand_ins {
namespace {

std::vector<std::string> PagerCommand(const dos::Machine& dos) {
  std::string command = "less";
  const auto& variables = dos.host().variables;
  if (auto it = variables.find("PAGER");
      it != variables.end() && it->second.find_first_not_of(" \t") != std::string::npos) {
    command = it->second;
  }
  std::vector<std::string> argv;
  size_t pos = 0;
  while ((pos = command.find_first_not_of(" \t", pos)) != std::string::npos) {
    const size_t end = command.find_first_of(" \t", pos);
    argv.push_back(command.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    pos = end;
  }
  return argv;
}

}  // namespace

std::string ViewableText(std::string_view cp437) {
  std::string text;
  for (char c : cp437) {
    if (c == '\x1a') break;
    if (c != '\r') text += c;
  }
  return text;
}

int QdviewMain(dos::Machine& dos, const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) {
    console::WriteLine("Usage: QDVIEW file");
    return 1;
  }
  const std::string path = dos.DosArgument(arguments.front());
  const dos::Result<std::string> read = ReadWholeFile(dos, path);
  if (!read.ok()) {
    console::WriteLine("Cannot read " + path);
    return 2;
  }
  // Control bytes are shown as the PC's symbols: a file must not drive the terminal.
  const std::string text = dos::Cp437ToUtf8Glyphs(ViewableText(read.value));
  // A scripted session cannot type into a pager, so under a script the text is printed.
  if (console::StdoutIsTerminal() && automation::ProcessScript() == nullptr) {
    const dos::ExecResult run = dos.RunHostWithInput(PagerCommand(dos), text);
    if (run.error == dos::kOk) return 0;
  }
  console::WriteUtf8(text);
  // A last line without its line end would leave the shell's prompt after it.
  if (!text.empty() && text.back() != '\n') console::WriteLine("");
  return 0;
}

}  // namespace stand_ins
