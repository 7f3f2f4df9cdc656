/*
 * Joins the command words into one question, shows it and blocks until a key settles the result. A
 * help request prints the help lines and ends with kNo without reading a key; anything else goes
 * through BuildQuestion, the console and WaitForAnswer. The answer is turned into an exit code
 * only at the very end.
 */
#include "question/ynquery.h"

#include <optional>

#include "platform/console/console.h"

namespace question {
namespace {

enum class Answer { Yes, No };

// Waits for Y, N or Esc; every other key (extended ones included, and a scripted click,
// which arrives as an extended key) is read and ignored without echo.
Answer WaitForAnswer() {
  while (true) {
    const std::optional<input::Key> key = console::ReadKey();
    if (!key) return Answer::No;  // input has ended: nobody can say yes
    // Tested before ch is looked at, so an extended key can never pass for a letter.
    if (key->extended()) continue;
    uint8_t ch = key->ch;
    if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    if (ch == 'Y') return Answer::Yes;
    if (ch == 'N' || ch == 27) return Answer::No;
  }
}

void ShowHelp() {
  console::ClearScreen();
  console::WriteLine("");
  for (std::string_view line : HelpLines()) console::WriteLine(line);
}

}  // namespace

std::string BuildQuestion(const std::vector<std::string>& words) {
  std::string question;
  for (const std::string& word : words) {
    question += word;
    question += ' ';
    // The blank is already counted here: a word of 254 characters makes 255 and ends the loop
    // uncut, while one of 300 makes 301 and is cut below.
    if (question.size() >= kMaxQuestionLength) break;
  }
  if (question.size() > kMaxQuestionLength) question.resize(kMaxQuestionLength);
  return question;
}

bool WantsHelp(const std::vector<std::string>& words) {
  return words.empty() || (words.size() == 1 && (words[0] == "/?" || words[0] == "?"));
}

const std::vector<std::string_view>& HelpLines() {
  static const std::vector<std::string_view> kLines = {
      "     Syntax: YNQUERY a question  (\"\xAA\" prevents querying)",
      "     ---------------------------------------------------",
      "     Valid answers are y/Y, or n/N/Esc (for Yes or No)",
      "     On Yes, errorlevel is set to 1 (= true); on No, to",
      "     zero.  Batch files can test this, eg -",
      "       :LOOP",
      "       YnQuery Do you want to continue yet? (Y/N/Esc)",
      "       if errorlevel 1 goto YES",
      "       if not errorlevel 1 goto LOOP   {not YES = NO}",
      "     YnQuery can function as a resilient pause mechanism",
      "     ---------------------------------------------------",
  };
  return kLines;
}

int RunYnQuery(const std::vector<std::string>& words) {
  if (WantsHelp(words)) {
    ShowHelp();
    return kNo;
  }
  const std::string question = BuildQuestion(words);
  // front() needs a non-empty string, which the help test above ensures: at least one word is
  // left, and even an empty word adds its blank. The mark silences only the question; the line end
  // after the answer is still written.
  if (question.front() != kSilentMark) console::Write(question);
  const Answer answer = WaitForAnswer();
  console::WriteLine("");
  return answer == Answer::Yes ? kYes : kNo;
}

}  // namespace question
