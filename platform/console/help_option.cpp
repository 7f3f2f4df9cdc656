#include "platform/console/help_option.h"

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

}  // namespace console
