#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (in_fd >= 0) ::close(in_fd);
  if (script_fd >= 0) ::close(script_fd);
  return Collect(pid, out[0]);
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
