// The command interpreter behind `command /C` and batch files. It runs built-in commands
// itself, programs through the DOS machine (exec'd directly, never through a host shell), and
// batch files line by line.
//
// The errorlevel is the exit code of the last program run. A command that fails with a DOS
// error (a COPY, DEL or CD that fails, a program that is not found or cannot be started) sets
// it to that error, so that `command /C` never reports a failed command as success; a built-in
// that succeeds leaves it alone.
//
// Batch lines that are echoed (ECHO ON, no '@') are shown as an empty line, the prompt
// "C:\DIR>" and the line after %-substitution, as the default DOS prompt shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "stand_ins/command_syntax.h"
#include "stand_ins/printer.h"

namespace stand_ins {

class Interpreter {
 public:
  Interpreter(dos::Machine& dos, PrintCommand print) : dos_(dos), print_(std::move(print)) {}

  // Runs one command line and, when it starts a batch file, that batch file (and every batch
  // it calls or chains to) to its end. Returns the errorlevel.
  int RunCommandLine(std::string_view line);

  // At most this many batch lines for each command line, for a caller that must come back: a
  // batch file that jumps back for ever otherwise runs until the user stops it, as on DOS.
  void LimitBatchLines(size_t lines) { batch_line_limit_ = lines; }

  int errorlevel() const { return errorlevel_; }
  bool echo() const { return echo_; }

 private:
  struct BatchFrame {
    std::string path;                     // DOS path it was read from
    std::vector<std::string> lines;       // up to the end-of-file mark
    std::vector<std::string> parameters;  // %0 .. %9 (and beyond, unused)
    size_t next_line = 0;
  };

  void Execute(std::string_view line, bool called);
  void RunNextBatchLine();
  void RunProgram(const ParsedCommand& command, bool called);
  void StartBatch(const std::string& dos_path, const ParsedCommand& command, bool called);
  void Fail(dos::Error error, std::string_view message);

  void Echo(std::string_view tail);
  void Copy(std::string_view tail);
  void Pause();
  void ChangeDirectory(std::string_view tail);
  void Delete(std::string_view tail);
  void If(std::string_view tail);
  void Goto(std::string_view tail);
  void ChangeDrive(char drive);

  dos::Machine& dos_;
  PrintCommand print_;
  int errorlevel_ = 0;
  bool echo_ = true;
  bool exit_requested_ = false;
  size_t batch_line_limit_ = SIZE_MAX;
  std::vector<BatchFrame> batches_;            // the running batch is the last; CALL pushes
  static constexpr size_t kMaxCallDepth = 64;  // batch files nested by CALL
};

// What `command` does with its host arguments (already in the IBM PC set): "/C line" runs the
// line; no arguments starts the host login shell. Returns the exit code.
int CommandMain(dos::Machine& dos, const std::vector<std::string>& arguments);

}  // namespace stand_ins
