// The list sort of 32,000 items in a shuffled order, by each key, beside its floors measured
// in the same run: the same texts sorted stably in memory (std::stable_sort over texts built
// beforehand), and the raw read of the IndexFile. The machine is shared, so only the ratios
// are worth comparing between runs.
//
//   BM_ListSort/0   by Key      BM_ListSort/1   by date and Key      BM_ListSort/2   by addition
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/retrieval/bench_texts.h"
#include "bench/support/bench_database.h"
#include "retrieval/list_sort.h"
#include "store/sort_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRecords = 32000;
constexpr char kKinds[] = {store::kSortByKey, store::kSortByDate, store::kSortByAddition};

struct NoProgress : retrieval::SortProgress {
  void ShowPass(int) override {}
  void ShowDone(int) override {}
  bool Interrupted() override { return false; }
};

struct Fixture {
  bench_texts::Composer composer;
  std::vector<store::IndexEntry> entries;  // the same records in memory, by slot
  std::unique_ptr<bench_support::FullDatabase> bench;
  std::vector<int16_t> shuffled;
  Fixture() {
    bench = std::make_unique<bench_support::FullDatabase>("quilldex_sort_bench",
                                                          [&](int, store::Record& r) {
                                                            composer.Compose(r);
                                                            entries.push_back(r.index);
                                                          });
    if (!bench->ok) return;
    // AddOrder is the store's: take it from the files.
    for (int slot = 0; slot < kRecords; ++slot) {
      store::ReadIndexEntry(bench->db, slot, entries[static_cast<std::size_t>(slot)]);
    }
    for (int slot = 0; slot < kRecords; ++slot) shuffled.push_back(static_cast<int16_t>(slot));
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ListSort(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.bench->ok) return state.SkipWithError("no database");
  const char kind = kKinds[state.range(0)];
  session::ItemList& list = *f.bench->list;
  double sort = 0, memory = 0, raw = 0;
  NoProgress progress;
  std::vector<int16_t> model;
  for (auto _ : state) {
    std::copy(f.shuffled.begin(), f.shuffled.end(), list.entries.begin());
    list.count = kRecords;
    auto start = Clock::now();
    if (retrieval::SortList(f.bench->db, list, kind, progress) != retrieval::ListSortEnd::kSorted) {
      return state.SkipWithError("sort failed");
    }
    const double seconds = Seconds(start);
    sort += seconds;
    state.SetIterationTime(seconds);

    // Floor 1: the same order from texts already in memory.
    std::vector<std::string> texts;
    texts.reserve(kRecords);
    for (int16_t slot : f.shuffled) {
      texts.push_back(store::UpperSortText(f.entries[static_cast<std::size_t>(slot)], kind));
    }
    std::vector<int> order(kRecords);
    for (int i = 0; i < kRecords; ++i) order[static_cast<std::size_t>(i)] = i;
    start = Clock::now();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return texts[static_cast<std::size_t>(a)] < texts[static_cast<std::size_t>(b)];
    });
    memory += Seconds(start);
    model.clear();
    for (int i : order) model.push_back(f.shuffled[static_cast<std::size_t>(i)]);

    // Floor 2: the raw read of the IndexFile.
    start = Clock::now();
    bench_support::RawRead(*f.bench, bench_support::FileOfDatabase::kIndex, 0, kRecords);
    raw += Seconds(start);
  }
  if (!std::equal(model.begin(), model.end(), list.entries.begin())) {
    return state.SkipWithError("the sort and the memory disagree");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["memory_ms"] = memory * 1000 / n;
  state.counters["raw_read_ms"] = raw * 1000 / n;
  state.counters["x_memory"] = memory > 0 ? sort / memory : 0;
  state.counters["x_floor"] = memory + raw > 0 ? sort / (memory + raw) : 0;
}
BENCHMARK(BM_ListSort)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
