// Runs a built program of the suite as a child process, the way a user or a parent program
// would: in a given host directory, with extra environment variables, standard input from
// /dev/null and, when asked, scripted keys on QUILLDEX_SCRIPT_FD. Captures standard output.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace stand_ins_test {

struct ProcessRun {
  int exit_code = -1;
  std::string out;
};

// $QUILLDEX_BIN, else the build's bin directory.
inline std::string BinDir() {
  const char* bin = std::getenv("QUILLDEX_BIN");
  if (bin == nullptr || *bin == '\0') bin = QUILLDEX_BUILD_BIN_DIR;
  return std::string(bin);
}

// script: the text of a QUILLDEX_SCRIPT_FD script, or empty for none.
inline ProcessRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::map<std::string, std::string>& env,
                             const std::string& script = "", const std::string& script_path = "") {
  int script_fd = -1;
  if (!script.empty()) {
    std::ofstream(script_path, std::ios::binary) << script;
    script_fd = ::open(script_path.c_str(), O_RDONLY);
  }
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null_fd = ::open("/dev/null", O_RDONLY);
    ::dup2(null_fd, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::unsetenv("QUILLDEX_SCRIPT_FD");
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (script_fd >= 0) ::setenv("QUILLDEX_SCRIPT_FD", std::to_string(script_fd).c_str(), 1);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (script_fd >= 0) ::close(script_fd);
  ProcessRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace stand_ins_test
