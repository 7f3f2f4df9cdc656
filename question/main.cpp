// YNQUERY a question: asks it and ends with errorlevel 1 for Y, 0 for N or Esc.
#include <string>
#include <vector>

#include "platform/automation/trace.h"
#include "platform/console/console.h"
#include "platform/console/help_option.h"
#include "question/ynquery.h"

int main(int argc, char** argv) {
  if (const auto answered = console::AnswerHelpOrVersion(
          argc, argv, "ynquery",
          "Usage: ynquery QUESTION...\n"
          "Asks the question and waits for Y or N; ends with errorlevel 1 for Y, 0 for N or Esc,\n"
          "for IF ERRORLEVEL in a batch file.")) {
    return *answered;
  }
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(console::Utf8ToCp437(argv[i]));
  return automation::Exit(question::RunYnQuery(words));
}
