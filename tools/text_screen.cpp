/*
 * Writes the indented lines and error reports of the maintenance programs through the console.
 * Lines goes through Line, as does the message in ErrorReport, so the indent is added in one
 * place.
 */
#include "tools/text_screen.h"

#include "platform/console/console.h"

namespace tools {

void Line(std::string_view text) {
  if (text.empty()) {
    console::WriteLine("");
    return;
  }
  std::string line(kIndent);
  line += text;
  console::WriteLine(line);
}

void Lines(const std::vector<std::string_view>& lines) {
  for (std::string_view text : lines) Line(text);
}

int ErrorReport(std::string_view program, std::string_view message, bool empty_line_after) {
  console::ClearScreen();
  console::GotoRow(kMessageRow);
  console::WriteLine("");
  std::string line(program);
  line += " Error: ";
  line += message;
  Line(line);
  if (empty_line_after) console::WriteLine("");
  return kExitFailed;
}

std::string RightAligned(long long value, std::size_t width) {
  std::string digits = std::to_string(value);
  // 42 in a width of 5 gets three blanks in front; 123456 has no room for padding and is left
  // whole.
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace tools
