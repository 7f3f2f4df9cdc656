// The real qdmain and quilldex, headless, each run a child process driven by a script:
//
//   BM_QdMainFirstScreen/N   qdmain started on a Database of N records until it first waits
//                            for input (the first screen is up: Autoget has run); the script
//                            is empty, so it ends there at once (exit 86, as if switched off).
//   BM_LauncherFirstScreen/N quilldex starting qdmain the same way (its prefix refreshed too).
//   BM_HandOffRoundTrip/N    quilldex, qdmain, "O" "O": qdmain writes the TransientFile, the
//                            state and list files, closes the Database and ends with 69; the
//                            launcher runs a command interpreter that ends at once; qdmain
//                            starts again, takes the files back and waits with its screen up.
//                            Less BM_LauncherFirstScreen, this is the round trip itself.
//   BM_QdMainFirstFrameBesideFloor/N  BM_QdMainFirstScreen paired, run for run, with its floor:
//                            qdmain_floor, a program that does nothing, linked with the shared
//                            libraries qdmain needs (checked against qdmain's list first). The
//                            "ratio" counter is qdmain's time over the floor's. With
//                            QUILLDEX_BENCH_BASELINE_BIN naming the bin directory of another
//                            build (an older one, say), its qdmain and its own floor
//                            (QUILLDEX_BENCH_BASELINE_FLOOR, when given) run in the same loop:
//                            "baseline_ms", "baseline_floor_ms", "baseline_ratio".
//
// Every run finds C:\QUILLDEX linked to the build, as the launcher leaves it for qdmain.
// Between runs (timing paused) the Database's InUse is set back to 32767, since a run that
// ends at a used-up script leaves it claimed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "session/item_list.h"
#include "store/chains.h"
#include "store/database.h"
#include "store/journal.h"

namespace {

namespace fs = std::filesystem;

struct NullReporter : store::FailureReporter {
  void FileError(int, dos::Error) override {}
  void Corruption() override {}
};
struct CancelDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

class Bench {
 public:
  explicit Bench(int records) {
    root_ = fs::temp_directory_path() / ("quilldex_shell_bench_" + std::to_string(records));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "d");
    env_ = {{"QUILLDEX_VIDEO", "headless"},
            {"QUILLDEX_HOME", (root_ / "home").string()},
            {"QUILLDEX_DRIVE_D", (root_ / "d").string()},
            {"QUILLDEX_CLOCK", "1995-12-21T14:30:25"},
            {"HOME", (root_ / "home").string()},
            {"COMSPEC", "D:\\TRUE.COM"}};
    fs::create_symlink("/bin/true", root_ / "d/TRUE.COM");
    std::ofstream(root_ / "empty");
    std::ofstream(root_ / "dos") << "key O\nkey O\n";
    LinkSuite();
    MakeDatabase(records);
  }
  ~Bench() { fs::remove_all(root_); }

  // Runs bin/<program> D:\BENCH [L@...] in D:\ with the script; the exit code.
  int Run(const std::string& program, const std::string& script) {
    return RunPath(std::string(QUILLDEX_BUILD_BIN_DIR) + "/" + program, script);
  }
  // The same with the program's path; qdmain (by its file name) gets the launcher's mark.
  int RunPath(const std::string& path, const std::string& script) {
    const bool qdmain = fs::path(path).filename() == "qdmain";
    const int script_fd = ::open((root_ / script).c_str(), O_RDONLY);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null_fd = ::open("/dev/null", O_RDWR);
      ::dup2(null_fd, STDIN_FILENO);
      ::dup2(null_fd, STDOUT_FILENO);
      for (const auto& [name, value] : env_) ::setenv(name.c_str(), value.c_str(), 1);
      ::setenv("QUILLDEX_SCRIPT_FD", std::to_string(script_fd).c_str(), 1);
      if (::chdir((root_ / "d").c_str()) != 0) ::_exit(126);
      std::vector<std::string> args = {path, "D:\\BENCH"};
      if (qdmain) args.push_back("L@1995122114302500");
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(script_fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The claim a run left behind is taken off again (or the empty Database it made erased).
  void Unclaim() {
    const fs::path lookup = root_ / "d/BENCH.QDL";
    if (records_ == 0) {
      for (const char* ext : {".QDL", ".QDI", ".QDD"})
        fs::remove(root_ / ("d/BENCH" + std::string(ext)));
      return;
    }
    std::fstream f(lookup, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(1470);
    f.write("\xFF\x7F", 2);
  }

 private:
  // C:\QUILLDEX linked to the build as the launcher links it before each start of qdmain, so
  // that qdmain finds the suite's programs and help file there, as it does in use, and does
  // not look for them along the host's PATH.
  void LinkSuite() {
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = env_["QUILLDEX_HOME"];
    host.working_directory = (root_ / "d").string();
    dos::Machine(host).SetUpPrefix(QUILLDEX_BUILD_BIN_DIR, QUILLDEX_DATA_DIR);
  }
  void MakeDatabase(int records) {
    records_ = records;
    if (records == 0) return;
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = env_["QUILLDEX_HOME"];
    host.variables["QUILLDEX_DRIVE_D"] = env_["QUILLDEX_DRIVE_D"];
    host.working_directory = (root_ / "d").string();
    dos::Machine machine(host);
    NullReporter reporter;
    CancelDialog dialog;
    store::Database db;
    db.dos = &machine;
    db.reporter = &reporter;
    store::SetDatabaseName(db, "D:\\", "BENCH");
    if (!store::OpenDatabase(db, dialog)) return;
    auto list = std::make_unique<session::ItemList>();
    // One group for the whole fill: one commit instead of a flush per record.
    std::optional<store::AtomicGroup> group(std::in_place, db);
    for (int i = 0; i < records; ++i) {
      db.current = store::BlankRecord();
      db.current.data.topic.Set("Topic " + std::to_string(i));
      db.current.index.key.Set("KEY " + std::to_string(i));
      db.current.index.day = static_cast<uint8_t>(1 + i % 28);
      db.current.index.month = static_cast<uint8_t>(1 + i % 12);
      db.current.index.year = 1990;
      if (!store::AddRecord(db, db.current, *list)) break;
    }
    group.reset();
    store::CloseDatabase(db);
  }

  fs::path root_;
  std::map<std::string, std::string> env_;
  int records_ = 0;
};

void RunTimed(benchmark::State& state, const std::string& program, const std::string& script,
              int expected_exit) {
  Bench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const int code = bench.Run(program, script);
    state.PauseTiming();
    if (code != expected_exit) {
      state.SkipWithError(("exit code " + std::to_string(code)).c_str());
      break;
    }
    bench.Unclaim();
    state.ResumeTiming();
  }
}

void BM_QdMainFirstScreen(benchmark::State& state) {
  RunTimed(state, "qdmain", "empty", 86);
}
void BM_LauncherFirstScreen(benchmark::State& state) {
  RunTimed(state, "quilldex", "empty", 0);
}
void BM_HandOffRoundTrip(benchmark::State& state) {
  RunTimed(state, "quilldex", "dos", 0);
}

using Clock = std::chrono::steady_clock;

// The run's exit code and the seconds it took.
struct Timed {
  int exit_code = -1;
  double seconds = 0;
};
Timed RunTimedOnce(Bench& bench, const std::string& path, const std::string& script) {
  const auto start = Clock::now();
  const int code = bench.RunPath(path, script);
  return {code, std::chrono::duration<double>(Clock::now() - start).count()};
}

// The shared libraries the dynamic loader maps for a program, as ldd names them.
std::set<std::string> SharedLibraries(const std::string& path) {
  std::set<std::string> names;
  std::FILE* out = ::popen(("ldd '" + path + "'").c_str(), "r");
  if (!out) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) continue;
    const size_t end = text.find_first_of(" \t\n", begin);
    names.insert(text.substr(begin, end - begin));
  }
  ::pclose(out);
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}

void BM_QdMainFirstFrameBesideFloor(benchmark::State& state) {
  const std::string qdmain = std::string(QUILLDEX_BUILD_BIN_DIR) + "/qdmain";
  const std::string floor = std::string(QUILLDEX_BENCH_DIR) + "/qdmain_floor";
  const std::set<std::string> wanted = SharedLibraries(qdmain);
  if (wanted != SharedLibraries(floor)) {
    state.SkipWithError(
        ("the floor is not linked like qdmain, which maps: " + Joined(wanted)).c_str());
    return;
  }
  const char* baseline_bin = std::getenv("QUILLDEX_BENCH_BASELINE_BIN");
  const char* baseline_floor = std::getenv("QUILLDEX_BENCH_BASELINE_FLOOR");
  const std::string baseline = baseline_bin ? std::string(baseline_bin) + "/qdmain" : "";
  state.SetLabel(Joined(wanted));
  Bench bench(static_cast<int>(state.range(0)));
  double floor_s = 0, run_s = 0, baseline_s = 0, baseline_floor_s = 0;
  for (auto _ : state) {
    const Timed base = RunTimedOnce(bench, floor, "empty");
    const Timed run = RunTimedOnce(bench, qdmain, "empty");
    bench.Unclaim();
    if (run.exit_code != 86 || base.exit_code != 0) {
      state.SkipWithError("qdmain or its floor did not end as expected");
      break;
    }
    floor_s += base.seconds;
    run_s += run.seconds;
    state.SetIterationTime(run.seconds);
    if (!baseline.empty()) {
      const Timed old = RunTimedOnce(bench, baseline, "empty");
      bench.Unclaim();
      baseline_s += old.seconds;
      if (baseline_floor) baseline_floor_s += RunTimedOnce(bench, baseline_floor, "empty").seconds;
    }
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["floor_ms"] = benchmark::Counter(floor_s * 1000 / n);
  state.counters["ratio"] = benchmark::Counter(floor_s > 0 ? run_s / floor_s : 0);
  if (!baseline.empty()) {
    state.counters["baseline_ms"] = benchmark::Counter(baseline_s * 1000 / n);
    if (baseline_floor) {
      state.counters["baseline_floor_ms"] = benchmark::Counter(baseline_floor_s * 1000 / n);
      state.counters["baseline_ratio"] =
          benchmark::Counter(baseline_floor_s > 0 ? baseline_s / baseline_floor_s : 0);
    }
  }
}

BENCHMARK(BM_QdMainFirstFrameBesideFloor)
    ->Arg(0)
    ->Arg(32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_QdMainFirstScreen)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LauncherFirstScreen)->Arg(0)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HandOffRoundTrip)->Arg(0)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
