// Program execution: a DOS program name resolved through the drives and spawned directly
// with an argument vector, never through a host shell.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"

namespace dos {
namespace {

// While a child runs, the parent ignores the terminal's interrupt and quit keys as system(3)
// does (the child gets them); restored when the child has ended.
class IgnoreInterruptsWhileWaiting {
 public:
  IgnoreInterruptsWhileWaiting() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~IgnoreInterruptsWhileWaiting() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreInterruptsWhileWaiting(const IgnoreInterruptsWhileWaiting&) = delete;
  IgnoreInterruptsWhileWaiting& operator=(const IgnoreInterruptsWhileWaiting&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

std::vector<char*> PointersOf(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> Machine::SplitCommandTail(std::string_view tail) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false, quoted = false;
  for (const char c : tail) {
    if (c == '"') {
      quoted = !quoted;
      in_argument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_argument) arguments.push_back(std::move(current));
      current.clear();
      in_argument = false;
    } else {
      current += c;
      in_argument = true;
    }
  }
  if (in_argument) arguments.push_back(std::move(current));
  return arguments;
}

ExecResult Machine::Run(std::string_view dos_program, std::string_view command_tail) {
  std::string trace = "EXEC " + std::string(dos_program);
  if (!command_tail.empty()) trace += " " + std::string(command_tail);
  internal::TraceLine(trace);

  Resolved r;
  if (const Error e = Resolve(dos_program, false, r); e != kOk) return {e, 0};
  struct stat st;
  if (stat(r.host.c_str(), &st) != 0) return {FromErrno(errno, kFileNotFound), 0};
  if (!S_ISREG(st.st_mode) || access(r.host.c_str(), X_OK) != 0) return {kAccessDenied, 0};

  std::string cwd = roots_.at(current_drive_);
  for (const std::string& name : current_host_.at(current_drive_)) {
    cwd = internal::JoinHost(cwd, name);
  }
  struct stat cwd_st;
  if (stat(cwd.c_str(), &cwd_st) != 0 || !S_ISDIR(cwd_st.st_mode)) return {kPathNotFound, 0};

  std::vector<std::string> args{r.host};
  for (const std::string& a : SplitCommandTail(command_tail)) args.push_back(Cp437ToUtf8(a));
  std::vector<std::string> env;
  for (const auto& [name, value] : host_.variables) {
    if (name != "COMSPEC") env.push_back(name + "=" + value);
  }
  env.push_back("COMSPEC=" + Cp437ToUtf8(*GetEnv("COMSPEC")));
  std::vector<char*> argv = PointersOf(args);
  std::vector<char*> envp = PointersOf(env);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return {kOutOfMemory, 0};
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return {kOutOfMemory, 0};
  }
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  ExecResult result;
  {
    IgnoreInterruptsWhileWaiting ignore;
    pid_t pid = 0;
    // glibc's posix_spawn reports a failed exec (ENOENT, EACCES, ENOEXEC, ...) as its result
    // and, unlike execvp, never retries a script without "#!" through /bin/sh.
    const int rc =
        posix_spawn(&pid, r.host.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (rc != 0) {
      result.error = FromErrno(rc, kAccessDenied);
    } else {
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(pid, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited == pid && WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
      } else if (waited == pid && WIFSIGNALED(status)) {
        result.exit_code = 128 + WTERMSIG(status);  // as a shell reports it
      }
    }
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace dos
