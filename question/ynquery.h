// YnQuery: a yes/no question for batch files. It prints the question, waits for Y, N or Esc
// and ends with the errorlevel a batch file tests ("if errorlevel 1").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace question {

inline constexpr int kYes = 1;
inline constexpr int kNo = 0;

// Character 170 of the PC set as the first character of the question: ask without printing.
inline constexpr char kSilentMark = '\xAA';
inline constexpr size_t kMaxQuestionLength = 255;

// Each word followed by one blank, whatever spacing was typed; at most 255 characters.
std::string BuildQuestion(const std::vector<std::string>& words);

// No word at all, or one word that is exactly "/?" or "?".
bool WantsHelp(const std::vector<std::string>& words);

// The help text after its leading empty line, one entry per line (PC characters).
const std::vector<std::string_view>& HelpLines();

// The whole program on the command-line words (PC characters); returns the exit code.
// When input ends before an answer (standard input closed, no script), the answer is No.
int RunYnQuery(const std::vector<std::string>& words);

}  // namespace question
