// The start of the text-mode programs (none of which loads the graphics library) beside a C++
// program that does nothing, each run whole as a child process to its end, in the same run:
// the "ratio" counter is the program's time over the do-nothing program's. Each is given what
// ends it at once: an answer, a missing file, the usage text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Program {
  const char* name;
  std::vector<std::string> args;
};

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = {
      {"ynquery", {"Go on"}}, {"dbcheck", {}}, {"qdquery", {"--help"}},  {"command", {"/C", "REM"}},
      {"pkzip", {}},          {"pkunzip", {}}, {"qdview", {"NONE.TXT"}},
  };
  return programs;
}

// Runs the program with "y" on standard input and its output thrown away; seconds taken.
double RunSeconds(const std::string& path, const std::vector<std::string>& args,
                  const fs::path& home) {
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    int keys[2];
    if (::pipe(keys) != 0) ::_exit(126);
    if (::write(keys[1], "y", 1) != 1) ::_exit(126);
    ::close(keys[1]);
    ::dup2(keys[0], STDIN_FILENO);
    const int null_fd = ::open("/dev/null", O_RDWR);
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
    ::setenv("QUILLDEX_HOME", home.c_str(), 1);
    ::setenv("QUILLDEX_VIDEO", "headless", 1);
    if (::chdir(home.c_str()) != 0) ::_exit(126);
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_TextProgramStart(benchmark::State& state) {
  const Program& program = Programs()[static_cast<size_t>(state.range(0))];
  state.SetLabel(program.name);
  const fs::path home = fs::temp_directory_path() / "quilldex_text_start_bench";
  fs::create_directories(home);
  const std::string path = std::string(QUILLDEX_BUILD_BIN_DIR) + "/" + program.name;
  const std::string floor_path = std::string(QUILLDEX_BENCH_DIR) + "/do_nothing";
  double floor = 0, run = 0;
  for (auto _ : state) {
    floor += RunSeconds(floor_path, {}, home);
    const double seconds = RunSeconds(path, program.args, home);
    run += seconds;
    state.SetIterationTime(seconds);
  }
  fs::remove_all(home);
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? run / floor : 0);
}
BENCHMARK(BM_TextProgramStart)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace
