/*
 * Breaks command lines and batch lines into the pieces an interpreter acts on, keeping no state
 * between calls. A batch line is first tested with LabelOfLine and expanded by ExpandBatchLine;
 * ParseCommand then cuts the result into a command word and a tail. The tail keeps its first
 * separator, because ParseEcho needs that character to tell "ECHO ON" from "ECHO.ON".
 * SplitArguments and ParseIf read tails through the same two helpers, SkipDelimiters and
 * ReadToken, so both agree on where an argument ends.
 */
#include "stand_ins/command_syntax.h"

#include <array>
#include <utility>

#include "config/text.h"

namespace stand_ins {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// ParseCommand compares these names with the upper-cased leading letters of a line, so an entry
// has to be upper case and letters only to be found. Two names may share one Builtin, as CD and
// CHDIR do.
constexpr std::array<std::pair<std::string_view, Builtin>, 13> kBuiltins{{
    {"ECHO", Builtin::Echo},
    {"COPY", Builtin::Copy},
    {"PAUSE", Builtin::Pause},
    {"CLS", Builtin::Cls},
    {"CD", Builtin::Cd},
    {"CHDIR", Builtin::Cd},
    {"DEL", Builtin::Del},
    {"ERASE", Builtin::Del},
    {"REM", Builtin::Rem},
    {"EXIT", Builtin::Exit},
    {"IF", Builtin::If},
    {"GOTO", Builtin::Goto},
    {"CALL", Builtin::Call},
}};

// A run of delimiters counts as one, so "A,,B" holds two arguments with no empty one between them.
size_t SkipDelimiters(std::string_view text, size_t pos) {
  while (pos < text.size() && IsDelimiter(text[pos])) ++pos;
  return pos;
}

// One argument from pos: up to a delimiter (or, when stop_at_equals, a '=') outside quotes.
// A '/' after the first character ends it, so that "A/V" is "A" and "/V".
std::string ReadToken(std::string_view text, size_t& pos, bool stop_at_equals) {
  std::string token;
  bool quoted = false;
  while (pos < text.size()) {
    const char c = text[pos];
    if (!quoted) {
      if (c == ' ' || c == '\t' || c == ',' || c == ';') break;
      if (c == '=' && stop_at_equals) break;
      if (c == '/' && !token.empty()) break;
    }
    // The quote flips the state and is still copied into the token. Quotes may open in mid-word,
    // and one that is never closed carries the token to the end of the text.
    if (c == '"') quoted = !quoted;
    token += c;
    ++pos;
  }
  return token;
}

}  // namespace

bool IsDelimiter(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=';
}

std::string TrimLeft(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return std::string(text.substr(start));
}

// A carriage return is dropped at the right end only. The other delimiters (',', ';', '=') are not
// trimmed.
std::string Trim(std::string_view text) {
  std::string left = TrimLeft(text);
  while (!left.empty() && (IsBlank(left.back()) || left.back() == '\r')) left.pop_back();
  return left;
}

std::string Unquote(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '"') out += c;
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && config::UpperCase(a) == config::UpperCase(b);
}

ParsedCommand ParseCommand(std::string_view line) {
  ParsedCommand parsed;
  size_t letters = 0;
  while (letters < line.size() && IsLetter(line[letters])) ++letters;
  // A digit, '_' or '$' right after the letters makes them part of a longer name: "ECHO2" is a
  // program, while "CD\BIN" is CD with the tail "\BIN".
  const bool word_ends_there =
      letters == line.size() ||
      !(IsDigit(line[letters]) || line[letters] == '_' || line[letters] == '$');
  if (letters > 0 && word_ends_there) {
    const std::string upper = config::UpperCase(line.substr(0, letters));
    // A drive letter with its colon ("D:") is a program word, never a built-in.
    const bool drive = letters == 1 && letters < line.size() && line[letters] == ':';
    for (const auto& [name, builtin] : kBuiltins) {
      if (!drive && upper == name) {
        parsed.builtin = builtin;
        parsed.word = std::string(line.substr(0, letters));
        parsed.tail = std::string(line.substr(letters));
        return parsed;
      }
    }
  }
  size_t end = 0;
  while (end < line.size()) {
    const char c = line[end];
    // A '/' ends the word except as its first character, so "EDIT/X A" gives the word "EDIT" and
    // the tail "/X A".
    if (IsDelimiter(c) || c == '+' || (c == '/' && end > 0)) break;
    ++end;
  }
  parsed.word = std::string(line.substr(0, end));
  parsed.tail = std::string(line.substr(end));
  return parsed;
}

// ReadToken starts on a non-delimiter here and so takes at least one character. That keeps the
// loop moving and means no returned argument is empty, which lets CopyCommand call front() on
// each.
std::vector<std::string> SplitArguments(std::string_view tail) {
  std::vector<std::string> arguments;
  size_t pos = SkipDelimiters(tail, 0);
  while (pos < tail.size()) {
    arguments.push_back(ReadToken(tail, pos, /*stop_at_equals=*/true));
    pos = SkipDelimiters(tail, pos);
  }
  return arguments;
}

EchoAction ParseEcho(std::string_view tail) {
  EchoAction action;
  // Past this test the tail has at least one character, so reading tail[0] below is valid.
  if (Trim(tail).empty() && (tail.empty() || IsDelimiter(tail[0]))) return action;  // state
  const char separator = tail[0];
  // Exactly one separator character is removed; further blanks belong to the text, so "ECHO   hi"
  // prints two blanks before "hi".
  const std::string text(tail.substr(1));
  // ON and OFF are switches only after a delimiter. "ECHO.ON" prints "ON".
  if (IsDelimiter(separator)) {
    const std::string word = Trim(text);
    if (EqualsIgnoreCase(word, "ON")) {
      action.kind = EchoAction::Kind::SetOn;
      return action;
    }
    if (EqualsIgnoreCase(word, "OFF")) {
      action.kind = EchoAction::Kind::SetOff;
      return action;
    }
  }
  action.kind = EchoAction::Kind::Print;
  action.text = text;
  return action;
}

// Works in one pass from left to right, and substituted text is not scanned again, so a '%' inside
// a parameter's value stays as it is. With %1 set to "A", the line "%1 50%% %X" becomes "A 50% X":
// the parameter, then a literal percent sign, then a '%' without a partner that is dropped.
std::string ExpandBatchLine(
    std::string_view line, const std::vector<std::string>& parameters,
    const std::function<std::optional<std::string>(std::string_view)>& env) {
  std::string out;
  size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c != '%') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 >= line.size()) break;  // a lone % at the end is dropped
    const char next = line[pos + 1];
    if (next == '%') {
      out += '%';
      pos += 2;
    } else if (IsDigit(next)) {
      const size_t index = static_cast<size_t>(next - '0');
      if (index < parameters.size()) out += parameters[index];
      pos += 2;
    } else {
      const size_t close = line.find('%', pos + 1);
      if (close == std::string_view::npos) {
        ++pos;  // no closing %: the % is dropped, the text stays
        continue;
      }
      const std::string name = config::UpperCase(line.substr(pos + 1, close - pos - 1));
      if (auto value = env(name)) out += *value;
      pos = close + 1;
    }
    // Checked after each substitution, so the output can overshoot the limit by little more than
    // one value before the loop stops; the resize below then trims it. Literal characters skip
    // this check because they add no more than the line itself holds.
    if (out.size() >= kMaxExpandedLineBytes) break;
  }
  if (out.size() > kMaxExpandedLineBytes) out.resize(kMaxExpandedLineBytes);
  return out;
}

std::optional<IfCommand> ParseIf(std::string_view tail) {
  IfCommand parsed;
  size_t pos = SkipDelimiters(tail, 0);
  std::string token = ReadToken(tail, pos, /*stop_at_equals=*/true);
  // Tells a keyword from an operand: in "IF NOT==X ECHO A" the '=' after NOT makes it the left
  // side of a comparison. Looks ahead with its own position and leaves pos alone.
  const auto next_is_equals = [&] {
    size_t p = pos;
    while (p < tail.size() && IsBlank(tail[p])) ++p;
    return p < tail.size() && tail[p] == '=';
  };
  if (EqualsIgnoreCase(token, "NOT") && !next_is_equals()) {
    parsed.negate = true;
    pos = SkipDelimiters(tail, pos);
    token = ReadToken(tail, pos, /*stop_at_equals=*/true);
  }
  if (EqualsIgnoreCase(token, "ERRORLEVEL") && !next_is_equals()) {
    parsed.kind = IfCommand::Kind::Errorlevel;
    pos = SkipDelimiters(tail, pos);
    const std::string number = ReadToken(tail, pos, /*stop_at_equals=*/true);
    // Five digits allow at most 99999, which keeps std::stoi below from overflowing.
    if (number.empty() || number.size() > 5) return std::nullopt;
    for (char c : number) {
      if (!IsDigit(c)) return std::nullopt;
    }
    parsed.level = std::stoi(number);
  } else if (EqualsIgnoreCase(token, "EXIST") && !next_is_equals()) {
    parsed.kind = IfCommand::Kind::Exist;
    pos = SkipDelimiters(tail, pos);
    parsed.left = ReadToken(tail, pos, /*stop_at_equals=*/true);
    if (parsed.left.empty()) return std::nullopt;
  } else {
    parsed.kind = IfCommand::Kind::Compare;
    parsed.left = token;
    while (pos < tail.size() && IsBlank(tail[pos])) ++pos;
    // The two '=' must be adjacent; only blanks and tabs may surround them.
    if (tail.substr(pos, 2) != "==") return std::nullopt;
    pos += 2;
    while (pos < tail.size() && IsBlank(tail[pos])) ++pos;
    parsed.right = ReadToken(tail, pos, /*stop_at_equals=*/true);
    // Quotes stay in the operands, so an empty parameter can be tested when it is quoted: "%1"==""
    // expands to ""=="", and each side is two characters long, not empty.
    if (parsed.left.empty() || parsed.right.empty()) return std::nullopt;
  }
  pos = SkipDelimiters(tail, pos);
  parsed.command = Trim(tail.substr(pos));
  if (parsed.command.empty()) return std::nullopt;
  return parsed;
}

// The name ends at the first delimiter, so ":END of loop" defines "END". A bare ":" gives an empty
// name rather than nullopt, and so still counts as a label line that the batch loop skips.
std::optional<std::string> LabelOfLine(std::string_view line) {
  size_t pos = 0;
  while (pos < line.size() && IsDelimiter(line[pos])) ++pos;
  if (pos >= line.size() || line[pos] != ':') return std::nullopt;
  ++pos;
  size_t end = pos;
  while (end < line.size() && !IsDelimiter(line[end]) && line[end] != '\r') ++end;
  return std::string(line.substr(pos, end - pos));
}

// No arguments at all give an empty line, which Interpreter::Execute ignores.
std::string CommandLineOfArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) return arguments.front();
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (i > 0) line += ' ';
    const bool grouped = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    line += grouped ? '"' + argument + '"' : argument;
  }
  return line;
}

}  // namespace stand_ins
