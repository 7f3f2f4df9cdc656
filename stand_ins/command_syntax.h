// How the command interpreter reads a command line: the command word, the built-in it names,
// the arguments, the %-substitution of batch lines and the three forms of IF. Pure functions
// over IBM PC text; nothing here touches the machine.
//
// Delimiters between arguments are blanks, tabs, ',', ';' and '=', as on DOS; a '/' starts a
// new argument (a switch, "COPY A B/V"). Double quotes group, and stay in the argument.
// Redirection ('<', '>', '|') is not a feature: those characters are ordinary text.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stand_ins {

enum class Builtin { None, Echo, Copy, Pause, Cls, Cd, Del, Rem, Exit, If, Goto, Call };

struct ParsedCommand {
  Builtin builtin = Builtin::None;
  std::string word;  // the command word as written ("ECHO", "C:\BIN\EDIT.EXE", "D:")
  std::string tail;  // everything after it, its first separator included (" hi", ".", "/X")
};

bool IsDelimiter(char c);  // blank, tab, ',', ';', '='
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);  // only a-z fold, as in DOS
std::string Unquote(std::string_view text);                     // every double quote dropped

// Splits a line (leading blanks and '@' already removed) into command word and tail. A word
// whose leading letters name a built-in, followed by the end or a non-letter ("ECHO.",
// "CD\", "CD.."), is that built-in; anything else names a program.
ParsedCommand ParseCommand(std::string_view line);

// The arguments of a tail, split at delimiters; quotes group and are kept.
std::vector<std::string> SplitArguments(std::string_view tail);

// What ECHO does with its tail.
struct EchoAction {
  enum class Kind { ShowState, SetOn, SetOff, Print };
  Kind kind = Kind::ShowState;
  std::string text;  // Kind::Print
};
EchoAction ParseEcho(std::string_view tail);

// The longest batch line after substitution; the rest is cut off. DOS kept a line in a buffer
// of 128 bytes, so a batch file that feeds its parameters back into themselves ("%0 %1%1")
// looped at a fixed length until the user stopped it. Paths here may be longer than DOS's,
// hence the larger bound; without one each turn doubles the line until the host's memory ends.
inline constexpr std::size_t kMaxExpandedLineBytes = 8192;

// Batch-line substitution: %0-%9 become the batch's parameters (missing ones are empty), %%
// becomes %, %NAME% the environment variable NAME (empty when unset); a lone % is dropped.
// The result is cut at kMaxExpandedLineBytes.
std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& parameters,
                            const std::function<std::optional<std::string>(std::string_view)>& env);

// IF [NOT] ERRORLEVEL n command | IF [NOT] EXIST file command | IF [NOT] a==b command.
struct IfCommand {
  enum class Kind { Errorlevel, Exist, Compare };
  Kind kind = Kind::Compare;
  bool negate = false;
  int level = 0;        // Errorlevel
  std::string left;     // Exist: the file; Compare: the left string
  std::string right;    // Compare
  std::string command;  // what runs when the condition holds
};
// nullopt for a malformed IF (no command, no "==", a level that is not a number): "Syntax error".
std::optional<IfCommand> ParseIf(std::string_view tail);

// The label a batch line defines (":END" -> "END"), nullopt for other lines.
std::optional<std::string> LabelOfLine(std::string_view line);

// The command line of `command /C a b c`, from the host arguments after /C. The DOS layer
// splits a command tail at blanks and drops the quotes that group, so the line is rebuilt:
// the arguments joined by blanks, each one that is empty or holds a blank quoted again
// (`/C COPY "C:\MY DIR\A" B` keeps its one source; `/C X.BAT "" y` keeps an empty %1).
// A single argument is the whole line as written, as a host shell passes
// `command /C "ECHO a b"`.
std::string CommandLineOfArguments(const std::vector<std::string>& arguments);

}  // namespace stand_ins
