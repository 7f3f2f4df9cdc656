/*
 * Answers the two standard options before a program parses its own arguments, and turns a
 * screen-style usage table into plain help text. The first matching argument decides, and a result
 * of nullopt means the program should carry on.
 */
#include "platform/console/help_option.h"

#include <algorithm>
#include <string>

#include "platform/console/console.h"

namespace console {

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::string text(usage);
      if (!text.ends_with('\n')) text += '\n';
      WriteUtf8(text);
      return 0;
    }
    if (argument == "--version") {
      std::string text(program);
      text += ' ';
      text += kSuiteVersion;
      text += '\n';
      WriteUtf8(text);
      return 0;
    }
  }
  return std::nullopt;
}

std::string UsageFromLines(std::span<const std::string_view> lines) {
  auto blank = [](std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
  };
  std::size_t first = 0, end = lines.size();
  while (first < end && blank(lines[first])) ++first;
  while (end > first && blank(lines[end - 1])) --end;
  // Blank lines don't count towards the shared indent: indents of 4 and 6 give 4, so the second
  // line keeps 2 blanks.
  std::size_t indent = std::string_view::npos;
  for (std::size_t i = first; i < end; ++i) {
    if (!blank(lines[i])) indent = std::min(indent, lines[i].find_first_not_of(' '));
  }
  std::string text;
  for (std::size_t i = first; i < end; ++i) {
    // An inner blank line may be shorter than the indent, where substr would throw, so it becomes
    // an empty line.
    if (!blank(lines[i])) text += lines[i].substr(indent);
    text += '\n';
  }
  return text;
}

}  // namespace console
