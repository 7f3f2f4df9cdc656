/*
 * Runs command lines and batch files against a DOS machine. RunCommandLine executes one line; if
 * that starts a batch, it then steps through the stack of batch frames one line at a time until
 * the stack is empty, EXIT is seen or the line limit is reached. Execute parses a line and hands
 * it to a built-in, a drive change or RunProgram, which starts a program or passes a batch file to
 * StartBatch. Built-ins and batches share the errorlevel, the echo state and the frame stack, and
 * GOTO works by moving the top frame's next_line.
 */
#include "stand_ins/interpreter.h"

#include <utility>

#include "config/text.h"
#include "platform/console/console.h"
#include "stand_ins/copy_command.h"
#include "stand_ins/path_parts.h"
#include "stand_ins/program_search.h"

namespace stand_ins {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The first argument of a tail, without quotes; empty when there is none.
std::string FirstArgument(std::string_view tail) {
  const std::vector<std::string> arguments = SplitArguments(tail);
  return arguments.empty() ? std::string() : Unquote(arguments.front());
}

bool IsDriveWord(std::string_view word) {
  return word.size() == 2 && word[1] == ':' &&
         ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
}

}  // namespace

// Batch lines are run by this loop and not by nested calls, so CALL deepens batches_ rather than
// the C++ stack. A turn that only removes a finished frame also counts toward the limit.
int Interpreter::RunCommandLine(std::string_view line) {
  Execute(line, /*called=*/false);
  for (size_t lines = 0; !batches_.empty() && !exit_requested_ && lines < batch_line_limit_;
       ++lines) {
    RunNextBatchLine();
  }
  // EXIT or the line limit can leave frames behind; dropping them keeps a later call from resuming
  // them.
  batches_.clear();
  return errorlevel_;
}

// The DOS error code itself becomes the errorlevel, where a following IF ERRORLEVEL can test it.
void Interpreter::Fail(dos::Error error, std::string_view message) {
  console::WriteLine(message);
  errorlevel_ = error;
}

void Interpreter::Execute(std::string_view line, bool called) {
  size_t start = 0;
  while (start < line.size() && (IsBlank(line[start]) || line[start] == '@')) ++start;
  const std::string text = Trim(line.substr(start));
  if (text.empty()) return;
  const ParsedCommand command = ParseCommand(text);
  switch (command.builtin) {
    case Builtin::Echo:
      return Echo(command.tail);
    case Builtin::Copy: {
      const CopyOutcome outcome = CopyCommand(dos_, print_, command.tail);
      // A successful COPY leaves the errorlevel of the previous command in place.
      if (outcome.error != dos::kOk) errorlevel_ = outcome.error;
      return;
    }
    case Builtin::Pause:
      return Pause();
    case Builtin::Cls:
      return console::ClearScreen();
    case Builtin::Cd:
      return ChangeDirectory(command.tail);
    case Builtin::Del:
      return Delete(command.tail);
    case Builtin::Rem:
      return;
    case Builtin::Exit:
      exit_requested_ = true;
      return;
    case Builtin::If:
      return If(command.tail);
    case Builtin::Goto:
      return Goto(command.tail);
    case Builtin::Call:
      // The tail is executed as a line of its own. The called flag matters only if that line names
      // a batch file; a built-in or program runs as it would without CALL.
      return Execute(command.tail, /*called=*/true);
    case Builtin::None:
      break;
  }
  // "D:" followed by anything else is not a drive change and is looked up as a program.
  if (IsDriveWord(command.word) && Trim(command.tail).empty()) return ChangeDrive(command.word[0]);
  RunProgram(command, called);
}

void Interpreter::RunNextBatchLine() {
  BatchFrame& frame = batches_.back();
  // With the finished frame gone, the batch that called it is on top again, and its next_line
  // already points past the CALL.
  if (frame.next_line >= frame.lines.size()) {
    batches_.pop_back();
    return;
  }
  // next_line moves on before the line runs. Advancing it afterwards would skip the line that GOTO
  // had just selected.
  const std::string& raw = frame.lines[frame.next_line++];
  // Labels are recognised in the raw line, before substitution, which is also how Goto searches
  // for them.
  if (LabelOfLine(raw)) return;
  const std::string line = Trim(ExpandBatchLine(
      raw, frame.parameters, [this](std::string_view name) { return dos_.GetEnv(name); }));
  if (line.empty()) return;
  // The line is shown with its parameters and variables already filled in. A leading '@' hides
  // this one line and is stripped later by Execute.
  if (echo_ && line.front() != '@') {
    const dos::Result<std::string> directory = dos_.CurrentDirectory();
    console::WriteLine("");
    console::WriteLine((directory.ok() ? directory.value : std::string()) + ">" + line);
  }
  // The frame and raw references may be dangling once this returns, so neither can be used after
  // it. The line passed in is a separate copy and outlives the frame.
  Execute(line, /*called=*/false);  // may push, replace or end the batch frame
}

void Interpreter::RunProgram(const ParsedCommand& command, bool called) {
  const std::optional<FoundProgram> found = FindProgram(dos_, command.word);
  if (!found) return Fail(dos::kFileNotFound, "Bad command or file name");
  if (found->batch) return StartBatch(found->path, command, called);
  // The full name, as DOS starts a program; the tail without the blanks that separate it.
  const dos::Result<std::string> full = dos_.FullPath(found->path);
  const dos::ExecResult result =
      dos_.Run(full.ok() ? full.value : found->path, TrimLeft(command.tail));
  switch (result.error) {
    case dos::kOk:
      errorlevel_ = result.exit_code;
      return;
    case dos::kOutOfMemory:
      return Fail(result.error, "Program too big to fit in memory");
    case dos::kAccessDenied:
      return Fail(result.error, "Access denied");
    default:
      return Fail(result.error, "Bad command or file name");
  }
}

// The whole file is read into a new frame before the stack is touched, so a file that cannot be
// read leaves the running batch in place to go on with its next line. The command word becomes %0
// and the arguments follow: "X.BAT A,B/V" gives %1 "A", %2 "B" and %3 "/V".
void Interpreter::StartBatch(const std::string& dos_path, const ParsedCommand& command,
                             bool called) {
  BatchFrame frame;
  frame.path = dos_path;
  frame.parameters.push_back(command.word);
  for (std::string& argument : SplitArguments(command.tail)) {
    frame.parameters.push_back(std::move(argument));
  }
  dos::TextFile file;
  dos::Error error = file.OpenRead(dos_, dos_path);
  bool at_end = false;
  std::string line;
  while (error == dos::kOk) {
    error = file.ReadLine(line, &at_end);
    if (error != dos::kOk || at_end) break;
    frame.lines.push_back(line);
  }
  if (error != dos::kOk) return Fail(error, "Batch file missing");
  // DOS ran out of memory after a few dozen nested CALLs; without a bound a batch file that
  // calls itself would eat the host's memory. The calling batch goes on, as it did on DOS.
  if (called && batches_.size() >= kMaxCallDepth) {
    return Fail(dos::kOutOfMemory, "Insufficient memory");
  }
  // A batch started from a batch without CALL takes the place of the one running, as on DOS.
  if (!batches_.empty() && !called) {
    batches_.back() = std::move(frame);
  } else {
    batches_.push_back(std::move(frame));
  }
}

void Interpreter::Echo(std::string_view tail) {
  const EchoAction action = ParseEcho(tail);
  switch (action.kind) {
    case EchoAction::Kind::ShowState:
      return console::WriteLine(echo_ ? "ECHO is on" : "ECHO is off");
    case EchoAction::Kind::SetOn:
      echo_ = true;
      return;
    case EchoAction::Kind::SetOff:
      echo_ = false;
      return;
    case EchoAction::Kind::Print:
      return console::WriteLine(action.text);
  }
}

void Interpreter::Pause() {
  console::Write("Press any key to continue . . .");
  console::ReadKey();  // input that has ended goes on at once, as a key would
  console::WriteLine("");
}

// Without an argument, or with only a drive such as "D:", the directory is shown and nothing
// changes. Drive 0 stands for the current drive in the call below.
void Interpreter::ChangeDirectory(std::string_view tail) {
  const std::string argument = config::UpperCase(FirstArgument(tail));
  if (argument.empty() || IsDriveWord(argument)) {
    const char drive = argument.empty() ? 0 : argument[0];
    if (drive != 0 && !dos_.DriveExists(drive)) {
      return Fail(dos::kInvalidDrive, "Invalid drive specification");
    }
    const dos::Result<std::string> directory = dos_.CurrentDirectory(drive);
    if (!directory.ok()) return Fail(directory.error, "Invalid drive specification");
    return console::WriteLine(directory.value);
  }
  if (dos::Error error = dos_.ChangeDirectory(argument); error != dos::kOk) {
    Fail(error, "Invalid directory");
  }
}

void Interpreter::ChangeDrive(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (dos::Error error = dos_.SetCurrentDrive(drive); error != dos::kOk) {
    Fail(error, "Invalid drive specification");
  }
}

// A name without wildcards is erased directly; a pattern is listed first and its files are erased
// one by one. A failure part way stops the run, and the files erased before it stay erased.
void Interpreter::Delete(std::string_view tail) {
  const std::string pattern = FirstArgument(tail);
  if (pattern.empty()) return Fail(dos::kInvalidFunction, "Required parameter missing");
  const std::string directory(DirectoryPart(pattern));
  const std::string name(NamePart(pattern));
  if (name.find_first_of("*?") == std::string::npos) {
    if (dos::Error error = dos_.Erase(pattern); error != dos::kOk) {
      // A missing directory is worded as "File not found", but the errorlevel still receives the
      // path error.
      Fail(error, FileErrorMessage(error == dos::kPathNotFound ? dos::kFileNotFound : error));
    }
    return;
  }
  if (name == "*.*" || name == "*") {
    // Only a typed Y deletes. Input that has ended answers no (a used-up script ends the
    // program here instead), so an unattended run never waits and never deletes.
    console::WriteLine("All files in directory will be deleted!");
    console::Write("Are you sure (Y/N)?");
    const std::optional<input::Key> key = console::ReadKey();
    // No key, or one whose character lies below the blank, becomes '\0': nothing is echoed for it
    // and it counts as a no.
    const char answer = key && key->ch >= ' ' ? static_cast<char>(key->ch) : '\0';
    console::WriteLine(answer == '\0' ? std::string() : std::string(1, answer));
    if (answer != 'Y' && answer != 'y') return;
  }
  const dos::Result<std::vector<dos::DirEntry>> listed = dos_.List(pattern);
  bool any = false;
  if (listed.ok()) {
    for (const dos::DirEntry& entry : listed.value) {
      if (entry.is_directory) continue;
      any = true;
      if (dos::Error error = dos_.Erase(directory + entry.name); error != dos::kOk) {
        return Fail(error, FileErrorMessage(error));
      }
    }
  }
  // Skipped directories do not count as matches, so a pattern that fits only directories ends
  // here, as does a listing that failed.
  if (!any) Fail(dos::kFileNotFound, "File not found");
}

void Interpreter::If(std::string_view tail) {
  const std::optional<IfCommand> parsed = ParseIf(tail);
  if (!parsed) return console::WriteLine("Syntax error");
  bool holds = false;
  switch (parsed->kind) {
    case IfCommand::Kind::Errorlevel:
      // Holds for the given level and everything above it: with an errorlevel of 2, both IF
      // ERRORLEVEL 1 and IF ERRORLEVEL 2 hold. A batch that tells levels apart has to test the
      // highest first.
      holds = errorlevel_ >= parsed->level;
      break;
    case IfCommand::Kind::Exist: {
      const std::string file = Unquote(parsed->left);
      if (file.find_first_of("*?") != std::string::npos) {
        const dos::Result<std::vector<dos::DirEntry>> listed = dos_.List(file);
        for (const dos::DirEntry& entry : listed.value) holds = holds || !entry.is_directory;
      } else {
        holds = dos_.Exists(file) && !IsDirectory(dos_, file);
      }
      break;
    }
    case IfCommand::Kind::Compare:
      // The match is exact: case matters, and quotes are part of the strings, so "A" in quotes
      // differs from a bare A.
      holds = parsed->left == parsed->right;
      break;
  }
  // NOT reverses the result: for IF NOT EXIST with no such file, holds is false and negate is
  // true, so the command runs. A batch started from here replaces the current one, because called
  // is false.
  if (holds != parsed->negate) Execute(parsed->command, /*called=*/false);
}

// The search starts at the top of the file, so jumps work in both directions and the first of two
// equal labels wins. Labels match whole and without regard to case.
void Interpreter::Goto(std::string_view tail) {
  if (batches_.empty()) return;  // GOTO outside a batch file does nothing
  std::string label = FirstArgument(tail);
  if (!label.empty() && label.front() == ':') label.erase(0, 1);
  BatchFrame& frame = batches_.back();
  for (size_t i = 0; i < frame.lines.size(); ++i) {
    const std::optional<std::string> defined = LabelOfLine(frame.lines[i]);
    if (defined && !label.empty() && EqualsIgnoreCase(*defined, label)) {
      // Execution resumes on the line after the label: a label at index 4 sets next_line to 5.
      frame.next_line = i + 1;
      return;
    }
  }
  console::WriteLine("Label not found");
  // A missing label ends this batch only; a batch that called it continues. The errorlevel is left
  // as it was.
  batches_.pop_back();
}

}  // namespace stand_ins
