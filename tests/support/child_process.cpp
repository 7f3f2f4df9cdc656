#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tests/support/temp_files.h"

namespace test_support {

namespace {

// Reads the child's output until it closes it, then waits for the child.
ProcessRun Collect(pid_t pid, int out_fd) {
  ProcessRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out_fd, buffer, sizeof buffer)) > 0) run.out.append(buffer, n);
  ::close(out_fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A pipe already holding bytes and closed for writing; returns its reading end, or -1. The
// bytes go in before the child exists: a child that never reads them may have ended before a
// later write, which would then raise SIGPIPE here.
int FilledPipe(const std::string& bytes) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  if (!bytes.empty()) {
    [[maybe_unused]] ssize_t n = ::write(in[1], bytes.data(), bytes.size());
  }
  ::close(in[1]);
  return in[0];
}

}  // namespace

std::string BinDir() {
  const char* bin = std::getenv("QUILLDEX_BIN");
  if (bin == nullptr || *bin == '\0') bin = QUILLDEX_BUILD_BIN_DIR;
  return std::string(bin);
}

std::string ProgramPath(const std::string& name) {
  return BinDir() + "/" + name;
}

namespace {

struct Started {
  pid_t pid = -1;
  int out_fd = -1;
  int script_write_fd = -1;  // the parent's end of a held script
};

// A pipe that children wait on until the parent closes its writing end.
struct Gate {
  int read_fd = -1, write_fd = -1;
};

// Forks and execs program as RunProgram describes. With a gate the child first waits until
// the gate opens, so that several children can be let go at once.
Started StartChild(const std::string& program, const std::vector<std::string>& args,
                   const ChildSetup& setup, Gate gate = {}, bool hold_script = false) {
  int script_fd = -1;
  int script_write_fd = -1;
  if (hold_script) {
    int script_pipe[2];
    if (::pipe(script_pipe) != 0) return {};
    script_fd = script_pipe[0];
    script_write_fd = script_pipe[1];
    ::fcntl(script_write_fd, F_SETFD, FD_CLOEXEC);  // no child may keep the script open
    if (setup.script && !setup.script->text.empty()) {
      [[maybe_unused]] ssize_t n =
          ::write(script_write_fd, setup.script->text.data(), setup.script->text.size());
    }
  } else if (setup.script) {
    WriteFile(setup.script->path, setup.script->text);
    script_fd = ::open(setup.script->path.c_str(), O_RDONLY);
  }
  const int in_fd = setup.stdin_bytes ? FilledPipe(*setup.stdin_bytes) : -1;
  int out[2];
  if ((setup.stdin_bytes && in_fd < 0) || ::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int stdin_fd = in_fd >= 0 ? in_fd : ::open("/dev/null", O_RDONLY);
    if (stdin_fd != STDIN_FILENO) {
      ::dup2(stdin_fd, STDIN_FILENO);
      ::close(stdin_fd);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    if (setup.only_env) ::clearenv();
    for (const auto& [name, value] : setup.env) ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : setup.unset) ::unsetenv(name.c_str());
    if (script_fd >= 0) {
      ::setenv("QUILLDEX_SCRIPT_FD", std::to_string(script_fd).c_str(), 1);
    } else {
      ::unsetenv("QUILLDEX_SCRIPT_FD");
    }
    if (!setup.cwd.empty() && ::chdir(setup.cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (gate.read_fd >= 0) {
      ::close(gate.write_fd);  // else this child would hold its own gate shut
      char byte;
      while (::read(gate.read_fd, &byte, 1) < 0 && errno == EINTR) {
      }
      ::close(gate.read_fd);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (in_fd >= 0) ::close(in_fd);
  if (script_fd >= 0) ::close(script_fd);
  return {pid, out[0], script_write_fd};
}

}  // namespace

ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ChildSetup& setup) {
  const Started child = StartChild(program, args, setup);
  if (child.pid < 0) return {};
  return Collect(child.pid, child.out_fd);
}

RunningProgram::~RunningProgram() {
  Finish();
}

void RunningProgram::Send(const std::string& lines) {
  if (script_write_fd_ < 0 || lines.empty()) return;
  [[maybe_unused]] ssize_t n = ::write(script_write_fd_, lines.data(), lines.size());
}

void RunningProgram::EndScript() {
  if (script_write_fd_ >= 0) ::close(script_write_fd_);
  script_write_fd_ = -1;
}

ProcessRun RunningProgram::Finish() {
  if (pid_ < 0) return finished_;
  EndScript();
  finished_ = Collect(pid_, out_fd_);
  pid_ = -1;
  return finished_;
}

std::vector<std::unique_ptr<RunningProgram>> StartTogether(const std::vector<Launch>& launches) {
  int gate[2];
  if (::pipe(gate) != 0) return {};
  std::vector<std::unique_ptr<RunningProgram>> running;
  for (const Launch& launch : launches) {
    const Started child =
        StartChild(launch.program, launch.args, launch.setup, {gate[0], gate[1]}, true);
    auto program = std::make_unique<RunningProgram>();
    program->pid_ = child.pid;
    program->out_fd_ = child.out_fd;
    program->script_write_fd_ = child.script_write_fd;
    running.push_back(std::move(program));
  }
  ::close(gate[0]);
  ::close(gate[1]);  // every child waiting at the gate goes on now
  return running;
}

std::vector<ProcessRun> RunTogether(const std::vector<Launch>& launches) {
  const std::vector<std::unique_ptr<RunningProgram>> running = StartTogether(launches);
  for (const std::unique_ptr<RunningProgram>& program : running) program->EndScript();
  std::vector<ProcessRun> runs;
  for (const std::unique_ptr<RunningProgram>& program : running) runs.push_back(program->Finish());
  return runs;
}

ProcessRun RunInChild(const std::string& stdin_bytes, const std::function<int()>& body) {
  const int in_fd = FilledPipe(stdin_bytes);
  int out[2];
  if (in_fd < 0 || ::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (in_fd != STDIN_FILENO) {
      ::dup2(in_fd, STDIN_FILENO);
      ::close(in_fd);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const int code = body();
    std::fflush(stdout);
    ::_exit(code);
  }
  ::close(in_fd);
  ::close(out[1]);
  return Collect(pid, out[0]);
}

}  // namespace test_support
