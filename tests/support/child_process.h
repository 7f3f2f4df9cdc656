// Runs a built program of the suite (or a piece of the test itself) as a child process, the way
// a user or a parent program would: in a given host directory, with a given environment,
// standard input from /dev/null or a pipe, and, when asked, scripted keys on
// QUILLDEX_SCRIPT_FD. Captures standard output and the exit code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProcessRun {
  int exit_code = -1;  // -1 when the child did not end normally
  std::string out;     // what the child wrote on its standard output
};

// A script for QUILLDEX_SCRIPT_FD: its text is written to path, which the child gets open.
struct Script {
  std::string path = {};
  std::string text = {};
};

struct ChildSetup {
  std::string cwd = {};                         // host directory to start in; empty: this one
  std::map<std::string, std::string> env = {};  // set over the inherited environment
  std::vector<std::string> unset = {};          // then removed
  bool only_env = false;                        // the child inherits nothing, gets env alone
  std::optional<Script> script = {};            // none: QUILLDEX_SCRIPT_FD is not set
  std::optional<std::string> stdin_bytes = {};  // piped into standard input; none: /dev/null
};

// $QUILLDEX_BIN, else the build's bin directory.
std::string BinDir();
// BinDir()/name.
std::string ProgramPath(const std::string& name);

// Runs program (a path) with args. A child that cannot enter setup.cwd ends with 126, one that
// cannot be started with 127.
ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ChildSetup& setup);

struct Launch {
  std::string program;
  std::vector<std::string> args = {};
  ChildSetup setup = {};
};

// A program started by StartTogether whose script is a pipe held open here: it goes on reading
// it (waiting for input as a user's program would) until Finish closes it.
class RunningProgram {
 public:
  RunningProgram() = default;
  ~RunningProgram();  // Finish
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  void Send(const std::string& lines);  // more script lines
  void EndScript();                     // the script ends where it is now
  ProcessRun Finish();                  // ends the script and waits for the program's end
  int pid() const { return pid_; }

 private:
  friend std::vector<std::unique_ptr<RunningProgram>> StartTogether(const std::vector<Launch>&);
  int pid_ = -1, out_fd_ = -1, script_write_fd_ = -1;
  ProcessRun finished_;
};

// Starts every program at one moment: each child waits at a common gate until all are forked,
// then execs. Each gets its setup.script text as the start of a held script.
std::vector<std::unique_ptr<RunningProgram>> StartTogether(const std::vector<Launch>& launches);
// StartTogether with every script ended at once (as a script file ends), then waits for all:
// the runs in the order given.
std::vector<ProcessRun> RunTogether(const std::vector<Launch>& launches);

// Runs body in a child process whose standard input holds stdin_bytes (then end of input) and
// whose standard output is captured; the child's exit code is what body returns.
ProcessRun RunInChild(const std::string& stdin_bytes, const std::function<int()>& body);

}  // namespace test_support
