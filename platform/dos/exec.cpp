// Program execution: a DOS program name resolved through the drives, or a host program found
// along the host PATH, spawned directly with an argument vector, never through a host shell.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/private/resolve.h"
#include "platform/quit/quit.h"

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

// Writes everything to the pipe, giving up quietly when the child stops reading (a pager the
// user quit early). SIGPIPE is ignored meanwhile, so a closed pipe is EPIPE here and not the end
// of this program; the child was started before, with the disposition we had.
void FeedPipe(int fd, std::string_view bytes) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  sigaction(SIGPIPE, &previous, nullptr);
}

// Spawns program (a host path) in cwd and waits for it. With input, the child's standard input
// is a pipe that gets those bytes and then its end; otherwise it inherits ours. Every descriptor
// of ours is close-on-exec, the pipe's too (dup2 onto 0 clears the flag on the child's copy).
ExecResult SpawnAndWait(const std::string& program, std::vector<std::string>& args,
                        std::vector<std::string>& env, const std::string& cwd,
                        std::optional<std::string_view> input) {
  int pipe_fds[2] = {-1, -1};
  if (input && pipe2(pipe_fds, O_CLOEXEC) != 0) return {FromErrno(errno, kTooManyOpenFiles), 0};
  const auto close_pipe = [&pipe_fds] {
    for (int& fd : pipe_fds) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  };
  std::vector<char*> argv = PointersOf(args);
  std::vector<char*> envp = PointersOf(env);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    close_pipe();
    return {kOutOfMemory, 0};
  }
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    close_pipe();
    return {kOutOfMemory, 0};
  }
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  if (input) posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);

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
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (input) {
      close(pipe_fds[0]);
      pipe_fds[0] = -1;
    }
    if (rc != 0) {
      result.error = FromErrno(rc, kAccessDenied);
    } else {
      if (input) {
        FeedPipe(pipe_fds[1], *input);
        close_pipe();
      }
      quit::ChildStarted(pid);
      // The child is reaped only after it has been forgotten: a quit signal passed on in
      // between must not reach another process that was given the same number.
      siginfo_t info{};
      while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 &&
             errno == EINTR) {
      }
      quit::ChildEnded();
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
  close_pipe();
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// A host path as the child will see it from cwd (not folded: ".." after a symbolic link is
// the kernel's business).
std::string FromDirectory(const std::string& cwd, const std::string& path) {
  return path.front() == '/' ? path : internal::JoinHost(cwd, path);
}

// The host file a host program name stands for: a name with '/' is a path (relative to cwd);
// a bare name is looked for in each directory of the host PATH in turn (an empty entry is the
// working directory), taking the first executable regular file. A name found only as a file
// that cannot be run gives kAccessDenied, as execvp reports it.
Result<std::string> FindHostProgram(const std::string& name,
                                    const std::map<std::string, std::string>& variables,
                                    const std::string& cwd) {
  if (name.empty()) return {{}, kFileNotFound};
  if (name.find('/') != std::string::npos) return {FromDirectory(cwd, name), kOk};
  const auto path = variables.find("PATH");
  const std::string search =
      path == variables.end() ? "/usr/local/bin:/usr/bin:/bin" : path->second;
  Error error = kFileNotFound;
  for (const std::string& directory : internal::SplitOn(search, ':')) {
    const std::string candidate =
        FromDirectory(cwd, internal::JoinHost(directory.empty() ? "." : directory, name));
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) return {candidate, kOk};
    error = kAccessDenied;
  }
  return {{}, error};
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
  if (!command_tail.empty()) {
    trace += ' ';
    trace += command_tail;
  }
  internal::TraceLine(trace);

  Resolved r;
  if (const Error e = Resolve(dos_program, false, r); e != kOk) return {e, 0};
  if (!r.drive->HostRoot()) return {kAccessDenied, 0};  // no host file to run
  struct stat st;
  if (stat(r.host.c_str(), &st) != 0) return {FromErrno(errno, kFileNotFound), 0};
  if (!S_ISREG(st.st_mode) || access(r.host.c_str(), X_OK) != 0) return {kAccessDenied, 0};

  const Result<std::string> cwd = ChildDirectory();
  if (!cwd.ok()) return {cwd.error, 0};
  std::vector<std::string> args{r.host};
  for (const std::string& a : SplitCommandTail(command_tail)) args.push_back(Cp437ToUtf8(a));
  std::vector<std::string> env =
      ChildEnvironment(host_.variables, *GetEnv("COMSPEC"), cwd.value, start_directory_);
  return SpawnAndWait(r.host, args, env, cwd.value, std::nullopt);
}

ExecResult Machine::RunHostWithInput(const std::vector<std::string>& argv, std::string_view input) {
  if (argv.empty()) return {kFileNotFound, 0};
  const Result<std::string> cwd = ChildDirectory();
  if (!cwd.ok()) return {cwd.error, 0};
  const Result<std::string> program = FindHostProgram(argv.front(), host_.variables, cwd.value);
  if (!program.ok()) return {program.error, 0};
  struct stat st;
  if (stat(program.value.c_str(), &st) != 0) return {FromErrno(errno, kFileNotFound), 0};
  if (!S_ISREG(st.st_mode) || access(program.value.c_str(), X_OK) != 0) return {kAccessDenied, 0};
  std::vector<std::string> args = argv;
  std::vector<std::string> env =
      ChildEnvironment(host_.variables, *GetEnv("COMSPEC"), cwd.value, start_directory_);
  return SpawnAndWait(program.value, args, env, cwd.value, input);
}

Result<std::string> Machine::ChildDirectory() const {
  // There is none when every drive has been unmapped, or the current one is no host directory.
  const auto drive = drives_.find(current_drive_);
  if (drive == drives_.end()) return {{}, kPathNotFound};
  const std::optional<std::string> root = drive->second->HostRoot();
  if (!root) return {{}, kPathNotFound};
  std::string cwd = internal::HostPathOf(*root, current_host_.at(current_drive_));
  struct stat st;
  if (stat(cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {{}, kPathNotFound};
  return {std::move(cwd), kOk};
}

}  // namespace dos
