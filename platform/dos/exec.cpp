// Program execution: a DOS program name resolved through the drives and spawned directly
// with an argument vector, never through a host shell.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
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

  // The signals the child gets back at their default action: those we ignore only for the
  // wait. One the parent was started with ignored (nohup, a background job) stays ignored
  // in the child, as it would for a program started by a shell.
  sigset_t SignalsToDefault() const {
    sigset_t set;
    sigemptyset(&set);
    if (old_int_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
    if (old_quit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
    return set;
  }

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

bool IsRelativePath(const std::string& value) {
  return !value.empty() && value.front() != '/';
}

// The suite's own variables that name host places; a relative one is made absolute for the
// child, which starts in another directory but must find the same drives and files.
bool NamesHostPlace(const std::string& name) {
  return name == "QUILLDEX_HOME" || name == "QUILLDEX_TRACE" || name == "QUILLDEX_SNAPSHOT_DIR" ||
         (name.size() == 16 && name.starts_with("QUILLDEX_DRIVE_"));
}

// The host environment unchanged, plus COMSPEC when the host has none, with PWD naming the
// directory the child starts in (as a shell keeps it after cd).
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& variables,
                                          const std::string& comspec, const std::string& cwd,
                                          const std::string& start_directory) {
  std::vector<std::string> env;
  bool has_comspec = false;
  for (const auto& [name, value] : variables) {
    if (name == "PWD") continue;
    if (name == "COMSPEC" && value.empty()) continue;
    has_comspec = has_comspec || name == "COMSPEC";
    if (NamesHostPlace(name) && IsRelativePath(value)) {
      env.push_back(name + "=" + internal::NormalizeHostPath(value, start_directory));
    } else {
      env.push_back(name + "=" + value);
    }
  }
  if (!has_comspec) env.push_back("COMSPEC=" + Cp437ToUtf8(comspec));
  env.push_back("PWD=" + cwd);
  return env;
}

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

  // The child starts in the current DOS directory (there is none when every drive has been
  // unmapped).
  const auto root = roots_.find(current_drive_);
  if (root == roots_.end()) return {kPathNotFound, 0};
  const std::string cwd = internal::HostPathOf(root->second, current_host_.at(current_drive_));
  struct stat cwd_st;
  if (stat(cwd.c_str(), &cwd_st) != 0 || !S_ISDIR(cwd_st.st_mode)) return {kPathNotFound, 0};

  std::vector<std::string> args{r.host};
  for (const std::string& a : SplitCommandTail(command_tail)) args.push_back(Cp437ToUtf8(a));
  std::vector<std::string> env =
      ChildEnvironment(host_.variables, *GetEnv("COMSPEC"), cwd, start_directory_);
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

  ExecResult result;
  {
    IgnoreInterruptsWhileWaiting ignore;
    const sigset_t defaults = ignore.SignalsToDefault();
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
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
