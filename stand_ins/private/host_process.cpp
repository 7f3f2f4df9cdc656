// Host process calls of the stand-ins (see host_process.h). The DOS layer's Run() cannot give
// a child our bytes on its standard input, so the printer and the pager start their host
// program here. Each host call is marked for the platform-boundary check.
#include "stand_ins/private/host_process.h"

#include <fcntl.h>     // allowed-host-call: O_CLOEXEC
#include <signal.h>    // allowed-host-call: SIGPIPE off while feeding the child
#include <spawn.h>     // allowed-host-call: posix_spawnp starts the program without a shell
#include <sys/wait.h>  // allowed-host-call: waitpid
#include <unistd.h>    // allowed-host-call: pipe, write, close, isatty

#include <cerrno>

extern char** environ;

namespace stand_ins::host {
namespace {

// Writes everything, giving up quietly when the child stops reading (a pager quit early).
void WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

PipeRun RunWithInput(const std::vector<std::string>& argv, std::string_view input) {
  PipeRun run;
  if (argv.empty() || argv[0].empty()) return run;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return run;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawn_error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (spawn_error != 0) {
    ::close(fds[1]);
    return run;
  }
  run.started = true;

  struct sigaction ignore {
  }, previous{};  // allowed-host-call
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);  // allowed-host-call
  WriteAll(fds[1], input);
  ::close(fds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);  // allowed-host-call

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      run.exit_code = 255;
      return run;
    }
  }
  if (WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.exit_code = 128 + WTERMSIG(status);
  }
  return run;
}

bool StdoutIsTerminal() {
  return ::isatty(1) == 1;
}

}  // namespace stand_ins::host
