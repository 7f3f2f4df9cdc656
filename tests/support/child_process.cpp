#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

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

// In the forked child: standard input, output, environment, directory, then the program.
[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& args,
                            const ChildSetup& setup, int in_fd, int out[2], int script_fd) {
  const int stdin_fd = in_fd >= 0 ? in_fd : ::open("/dev/null", O_RDONLY);
  if (stdin_fd != STDIN_FILENO) {
    ::dup2(stdin_fd, STDIN_FILENO);
    ::close(stdin_fd);
  }
  ::dup2(out[1], STDOUT_FILENO);
  ::close(out[0]);
  ::close(out[1]);
  if (setup.new_process_group) ::setpgid(0, 0);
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
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const ChildSetup& setup) {
  int script_fd = -1;
  if (setup.script) {
    WriteFile(setup.script->path, setup.script->text);
    script_fd = ::open(setup.script->path.c_str(), O_RDONLY);
  }
  const int in_fd = setup.stdin_bytes ? FilledPipe(*setup.stdin_bytes) : -1;
  int out[2];
  if ((setup.stdin_bytes && in_fd < 0) || ::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) ExecChild(program, args, setup, in_fd, out, script_fd);
  ::close(out[1]);
  if (in_fd >= 0) ::close(in_fd);
  if (script_fd >= 0) ::close(script_fd);
  return Collect(pid, out[0]);
}

// StartProgram, with the child waiting first until the gate's writing end is closed everywhere
// (gate_read_fd < 0: no gate).
RunningProgram StartProgramAtGate(const std::string& program, const std::vector<std::string>& args,
                                  const ChildSetup& setup, int gate_read_fd, int gate_write_fd) {
  RunningProgram running;
  int script[2], out[2];
  if (::pipe2(script, O_CLOEXEC) != 0) return running;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(script[0]);
    ::close(script[1]);
    return running;
  }
  // Watched before the program starts, so that no file it writes can be missed.
  if (!setup.watch_dir.empty()) {
    running.watch_ = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(running.watch_, setup.watch_dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  }
  if (setup.script) {
    // Small enough for the pipe's buffer: written before the program reads anything.
    [[maybe_unused]] ssize_t n =
        ::write(script[1], setup.script->text.data(), setup.script->text.size());
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (gate_read_fd >= 0) {
      ::close(gate_write_fd);  // else this child would hold its own gate shut
      char byte;
      while (::read(gate_read_fd, &byte, 1) < 0 && errno == EINTR) {
      }
      ::close(gate_read_fd);
    }
    // The child's script descriptor must survive exec (dup clears close-on-exec).
    const int script_fd = setup.script ? ::dup(script[0]) : -1;
    ExecChild(program, args, setup, -1, out, script_fd);
  }
  ::close(script[0]);
  ::close(out[1]);
  running.pid_ = pid;
  running.pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  running.script_ = script[1];
  running.out_ = out[0];
  return running;
}

RunningProgram StartProgram(const std::string& program, const std::vector<std::string>& args,
                            const ChildSetup& setup) {
  return StartProgramAtGate(program, args, setup, -1, -1);
}

std::vector<RunningProgram> StartTogether(const std::vector<Launch>& launches) {
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0) return {};
  std::vector<RunningProgram> running;
  for (const Launch& launch : launches) {
    running.push_back(
        StartProgramAtGate(launch.program, launch.args, launch.setup, gate[0], gate[1]));
  }
  ::close(gate[0]);
  ::close(gate[1]);  // every child waiting at the gate goes on now
  return running;
}

std::vector<ProcessRun> RunTogether(const std::vector<Launch>& launches) {
  std::vector<RunningProgram> running = StartTogether(launches);
  for (RunningProgram& program : running) program.EndScript();
  std::vector<ProcessRun> runs;
  for (RunningProgram& program : running) runs.push_back(program.Wait());
  return runs;
}

void RunningProgram::EndScript() {
  if (script_ >= 0) ::close(script_);
  script_ = -1;
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept {
  *this = std::move(other);
}

RunningProgram& RunningProgram::operator=(RunningProgram&& other) noexcept {
  std::swap(pid_, other.pid_);
  std::swap(pidfd_, other.pidfd_);
  std::swap(script_, other.script_);
  std::swap(out_, other.out_);
  std::swap(watch_, other.watch_);
  std::swap(exit_code_, other.exit_code_);
  std::swap(out_text_, other.out_text_);
  return *this;
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !exit_code_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  CloseAll();
}

void RunningProgram::CloseAll() {
  for (int* fd : {&pidfd_, &script_, &out_, &watch_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void RunningProgram::Script(const std::string& text) {
  if (script_ < 0) return;
  // Ignored rather than fatal should the program have ended and closed its end.
  ::signal(SIGPIPE, SIG_IGN);
  [[maybe_unused]] ssize_t n = ::write(script_, text.data(), text.size());
}

bool RunningProgram::TakeOutput() {
  if (out_ < 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0) {
    ::close(out_);
    out_ = -1;
    return false;
  }
  out_text_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool RunningProgram::WaitForFile(const std::string& name) {
  if (watch_ < 0 || pidfd_ < 0) return false;
  alignas(inotify_event) char buffer[4096];
  while (true) {
    pollfd p[3] = {{watch_, POLLIN, 0}, {pidfd_, POLLIN, 0}, {out_, POLLIN, 0}};
    if (::poll(p, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (p[2].revents != 0) TakeOutput();  // a program blocked on its output would never write
    if (p[0].revents != 0) {
      const ssize_t n = ::read(watch_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name == event->name) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (p[1].revents != 0) return false;
  }
}

void RunningProgram::Signal(int sig) const {
  if (pid_ > 0) ::kill(pid_, sig);
}

void RunningProgram::SignalGroup(int sig) const {
  if (pid_ > 0) ::kill(-pid_, sig);
}

ProcessRun RunningProgram::Wait() {
  ProcessRun run;
  if (pid_ <= 0) return run;
  if (!exit_code_) {
    // Output is taken meanwhile, so that a program that writes a lot can still end.
    while (pidfd_ >= 0) {
      pollfd p[2] = {{pidfd_, POLLIN, 0}, {out_, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
      if (p[1].revents != 0) TakeOutput();
      if (p[0].revents != 0) break;
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (script_ >= 0) ::close(script_);
  script_ = -1;
  while (TakeOutput()) {
  }
  run.exit_code = *exit_code_;
  run.out = out_text_;
  return run;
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
