// The condensing program and the sorter, run as programs on a 32,000-record Database, against
// their floor in the same run: `cp` of the same three files. Counters:
//   ratio       program time over cp time
//   ratio_sync  program time over cp followed by `sync` of the copies: the programs put their
//               new files on the disk before they rename them, which cp does not
// (the machine is shared, so only the ratios are worth comparing between runs).
//
//   BM_Trim          qdtrim, 8,000 of the 32,000 slots deleted
//   BM_Sort/0,1,2    qdsort by Key, by date and Key, by order of addition
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "store/chains.h"
#include "tests/support/numbered.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// 7919 shares no factor with 32,000, so the numbers in the Keys are all different but scattered:
// slots 0, 1 and 5 get 0, 7919 and 7595. The dates repeat every 420 slots, so a sort by date and
// Key often has to fall back on the Key.
void Compose(int slot, store::Record& r) {
  r.index.key.Set(test_support::Numbered("Quarterly report on project ", (slot * 7919) % 32000));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + slot % 12);
  r.index.year = static_cast<int16_t>(1990 + slot % 10);
  r.data.topic.Set(test_support::Numbered("TOPIC ", slot % 50));
  r.data.supp1.Set("Supplementary line");
  r.data.note_line1.Set("A note line of realistic length for a record in the Database.");
  r.data.note_line2.Set("Second note line with some more words in it.");
  r.data.program.Set("C:\\BIN\\EDIT.EXE");
  r.data.parameters.Set("C:\\DOCS\\REPORT.TXT");
}

// Runs a program with its output thrown away; its exit code.
int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
  // The extra variables stand before the inherited ones, so a lookup that takes the first match
  // finds the extra value when a name occurs twice.
  std::vector<std::string> env_strings(extra_env);
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env, args;
  // Pointers are taken only once the vector is complete, since growing it could move the strings
  // and leave the pointers dangling. Both arrays must end in a null pointer.
  for (auto& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> argv_copy(argv);
  for (auto& s : argv_copy) args.push_back(s.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard error is not redirected, so a failing program's message still shows.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // A program that could not be started and one ended by a signal both give -1, so callers need
  // only test for nonzero.
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadHost(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteHost(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Prepared {
  std::unique_ptr<bench_support::FullDatabase> bench;
  std::vector<std::pair<std::filesystem::path, std::string>> files;  // the originals
  bool ok = false;
};

// Fills a Database, optionally deletes every fourth slot, closes it and keeps the bytes of its
// files in memory. The result owns the BenchDatabase, so the directory lasts as long as the
// Prepared does.
Prepared Prepare(const std::string& leaf, bool with_deletes) {
  Prepared p;
  p.bench = std::make_unique<bench_support::FullDatabase>(leaf, Compose);
  auto& b = *p.bench;
  p.ok = b.ok;
  for (int slot = 0; p.ok && with_deletes && slot < store::kMaxSlots; slot += 4) {
    // DeleteRecord works on the list's current item, so the list is cut down to the one slot to be
    // deleted.
    b.list->Clear();
    b.list->Append(static_cast<int16_t>(slot));
    b.list->current = 1;
    p.ok = store::DeleteRecord(b.db, *b.list);
  }
  // The files are read only after the close, and the measured programs open them on their own.
  // Clearing opened keeps the destructor from closing again.
  store::CloseDatabase(b.db);
  b.opened = false;
  for (const char* ext : {".QDL", ".QDI", ".QDD"}) {
    const auto path = b.root / "d" / (std::string("BENCH") + ext);
    p.files.emplace_back(path, ReadHost(path));
  }
  std::filesystem::create_directories(b.root / "copy");
  return p;
}

double Seconds(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Measure(benchmark::State& state, Prepared& p, const std::vector<std::string>& program) {
  if (!p.ok) state.SkipWithError("the Database could not be made");
  const auto& root = p.bench->root;
  const std::vector<std::string> env = {"QUILLDEX_HOME=" + (root / "home").string(),
                                        "QUILLDEX_DRIVE_D=" + (root / "d").string()};
  std::vector<std::string> cp = {"cp"}, sync = {"sync"};
  for (const auto& [path, bytes] : p.files) {
    cp.push_back(path.string());
    sync.push_back((root / "copy" / path.filename()).string());
  }
  cp.push_back((root / "copy").string());
  double floor = 0, floor_sync = 0, work = 0;
  for (auto _ : state) {
    // The program changes these files, so each round starts by restoring the originals, outside
    // the timed spans.
    for (const auto& [path, bytes] : p.files) WriteHost(path, bytes);
    const double copy = Seconds([&] {
      if (Spawn(cp, {}) != 0) state.SkipWithError("cp failed");
    });
    floor += copy;
    // The copy time counts in both floors: with 20 ms for cp, 30 ms for sync and 60 ms for the
    // program, ratio is 3 and ratio_sync is 1.2.
    floor_sync += copy + Seconds([&] { Spawn(sync, {}); });
    const double seconds = Seconds([&] {
      if (Spawn(program, env) != 0) state.SkipWithError("the program failed");
    });
    work += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["cp_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? work / floor : 0);
  state.counters["ratio_sync"] = benchmark::Counter(floor_sync > 0 ? work / floor_sync : 0);
}

void BM_Trim(benchmark::State& state) {
  Prepared p = Prepare("quilldex_tools_bench_trim", true);
  Measure(state, p, {QUILLDEX_BUILD_BIN_DIR "/qdtrim", "D:\\BENCH"});
}
// A fixed count spares the library its trial runs with growing counts, each of which would fill
// the Database again.
BENCHMARK(BM_Trim)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Sort(benchmark::State& state) {
  // The benchmark's argument indexes this table, so the letters and the Arg values below must stay
  // in step.
  static const char* kLetters[] = {"K", "D", "A"};
  Prepared p = Prepare("quilldex_tools_bench_sort", false);
  Measure(state, p, {QUILLDEX_BUILD_BIN_DIR "/qdsort", "D:\\BENCH", kLetters[state.range(0)]});
}
BENCHMARK(BM_Sort)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
