// Runs a built program of the suite (or a piece of the test itself) as a child process, the way
// a user or a parent program would: in a given host directory, with a given environment,
// standard input from /dev/null or a pipe, and, when asked, scripted keys on
// QUILLDEX_SCRIPT_FD. Captures standard output and the exit code.
#pragma once

#include <functional>
#include <map>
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
  // StartProgram only: the child leads a process group of its own (as a shell's job does),
  // and the directory whose files RunningProgram::WaitForFile waits for.
  bool new_process_group = false;
  std::string watch_dir = {};
};

// $QUILLDEX_BIN, else the build's bin directory.
std::string BinDir();
// BinDir()/name.
std::string ProgramPath(const std::string& name);

// Runs program (a path) with args. A child that cannot enter setup.cwd ends with 126, one that
// cannot be started with 127.
ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ChildSetup& setup);

// Runs body in a child process whose standard input holds stdin_bytes (then end of input) and
// whose standard output is captured; the child's exit code is what body returns.
ProcessRun RunInChild(const std::string& stdin_bytes, const std::function<int()>& body);

// A program started and left running. Its script (setup.script's text; the path is not used)
// is a pipe that stays open, so the program waits for each next line as it would for a user,
// and a test can act while it waits: send it a signal, write more lines.
class RunningProgram {
 public:
  RunningProgram() = default;
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  RunningProgram(RunningProgram&& other) noexcept;
  RunningProgram& operator=(RunningProgram&& other) noexcept;
  // A program still running is killed; everything is closed.
  ~RunningProgram();

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // Readable once the program has ended (for a wait on something else that must give up).
  int ended_fd() const { return pidfd_; }
  // More script lines.
  void Script(const std::string& text);
  // Waits until the program (or one it started) has written and closed the file `name` in
  // setup.watch_dir, or the program has ended. True when the file was written.
  bool WaitForFile(const std::string& name);
  void Signal(int sig) const;       // the program alone
  void SignalGroup(int sig) const;  // its process group (setup.new_process_group)
  // The script ends where it is now, as a script file would.
  void EndScript();
  // Waits for the program to end; then the script's pipe is closed and the output collected
  // (a program it left running ends there, at the end of the script).
  ProcessRun Wait();

 private:
  friend RunningProgram StartProgramAtGate(const std::string&, const std::vector<std::string>&,
                                           const ChildSetup&, int, int);
  // Reads what the output pipe holds now; false at its end.
  bool TakeOutput();
  void CloseAll();

  int pid_ = -1;
  int pidfd_ = -1;   // readable once the program has ended
  int script_ = -1;  // the script pipe's writing end
  int out_ = -1;     // the program's standard output
  int watch_ = -1;   // inotify on setup.watch_dir
  std::optional<int> exit_code_;
  std::string out_text_;
};

RunningProgram StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const ChildSetup& setup);

// Programs started at one moment: each child waits at a common gate until all are forked, then
// execs; each is left running as StartProgram leaves it.
struct Launch {
  std::string program;
  std::vector<std::string> args = {};
  ChildSetup setup = {};
};
std::vector<RunningProgram> StartTogether(const std::vector<Launch>& launches);
// StartTogether with every script ended at once (as a script file ends), then waits for all:
// the runs in the order given.
std::vector<ProcessRun> RunTogether(const std::vector<Launch>& launches);

}  // namespace test_support
