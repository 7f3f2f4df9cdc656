// Saving the Database (F2, store::SaveDatabase) on 32,000 records against its floor, measured
// in the same run: the LookupFile's 2,048 bytes written in place and the IndexFile and DataFile
// closed and opened again by hand, with plain host calls. The "ratio" counter is the save's
// time over the floor's. The save of a Database with live records keeps its claim and its open
// files, so it may come in under the floor.
//
//   BM_SaveDatabase/0   the Database D:\BENCH, every name as the host holds it
//   BM_SaveDatabase/1   the Database D:\DATA\BENCH in the host directory "data", so that every
//                       access looks "DATA" up without regard to case
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/support/bench_database.h"
#include "store/lookup_table.h"
#include "tests/support/numbered.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path folder;  // the Database's host directory

std::string HostFile(const bench_support::BenchDatabase&, const char* name) {
  return (folder / name).string();
}

// Moves the closed Database into the host directory "data" and opens it there as D:\DATA\.
bool MoveIntoLowerCaseFolder(bench_support::BenchDatabase& bench) {
  if (!store::CloseDatabase(bench.db)) return false;
  const std::filesystem::path from = bench.root / "d";
  folder = from / "data";
  std::filesystem::create_directory(folder);
  for (const char* name : {"BENCH.QDL", "BENCH.QDI", "BENCH.QDD"}) {
    std::filesystem::rename(from / name, folder / name);
  }
  store::SetDatabaseName(bench.db, "D:\\DATA\\", "BENCH");
  return store::ReopenDatabase(bench.db);
}

double FloorSeconds(const bench_support::BenchDatabase& bench) {
  // The bytes the save itself leaves, so that the floor changes nothing the save reads.
  std::array<uint8_t, store::kLookupBytes> bytes{};
  store::EncodeLookupTable(bench.db.lookup, bytes);
  const std::string lookup = HostFile(bench, "BENCH.QDL");
  const std::string index = HostFile(bench, "BENCH.QDI");
  const std::string data = HostFile(bench, "BENCH.QDD");
  int index_fd = open(index.c_str(), O_RDWR | O_CLOEXEC);
  int data_fd = open(data.c_str(), O_RDWR | O_CLOEXEC);
  const auto start = Clock::now();
  close(index_fd);
  close(data_fd);
  const int lookup_fd = open(lookup.c_str(), O_RDWR | O_CLOEXEC);
  benchmark::DoNotOptimize(pwrite(lookup_fd, bytes.data(), bytes.size(), 0));
  close(lookup_fd);
  index_fd = open(index.c_str(), O_RDWR | O_CLOEXEC);
  data_fd = open(data.c_str(), O_RDWR | O_CLOEXEC);
  const auto end = Clock::now();
  close(index_fd);
  close(data_fd);
  return std::chrono::duration<double>(end - start).count();
}

void BM_SaveDatabase(benchmark::State& state) {
  bench_support::FullDatabase bench("quilldex_save_bench", [](int slot, store::Record& r) {
    r.index.key.Set(test_support::Numbered("KEY ", slot));
    r.index.day = static_cast<uint8_t>(1 + slot % 28);
    r.index.month = static_cast<uint8_t>(1 + slot % 12);
  });
  folder = bench.root / "d";
  if (state.range(0) == 1 && bench.ok) bench.ok = MoveIntoLowerCaseFolder(bench);
  if (!bench.ok) state.SkipWithError("the Database could not be made");
  double floor = 0, save = 0;
  for (auto _ : state) {
    floor += FloorSeconds(bench);
    const auto start = Clock::now();
    const bool saved = store::SaveDatabase(bench.db);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    save += seconds;
    state.SetIterationTime(seconds);
    if (!saved || bench.reporter.failed) state.SkipWithError("the save failed");
  }
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? save / floor : 0);
}
BENCHMARK(BM_SaveDatabase)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
