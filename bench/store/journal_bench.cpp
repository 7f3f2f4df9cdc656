// The cost of durability: changes stored through the journal (each its own group, or a bulk
// run committed every 100) beside the same record transfers without the journal, in the same
// run. The counter "ratio" is the journal's time over the plain time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/bench_database.h"
#include "store/chains.h"
#include "store/database.h"
#include "store/journal.h"

namespace {

using bench_support::BenchDatabase;
using Clock = std::chrono::steady_clock;

constexpr const char* kDrive = "quilldex_journal_bench";
constexpr int kRecords = 2000;

std::unique_ptr<BenchDatabase> Filled() {
  auto bench = std::make_unique<BenchDatabase>(kDrive);
  // Appended records need no before-images: one group fills the files quickly.
  store::AtomicGroup group(bench->db);
  for (int i = 0; i < kRecords; ++i) {
    store::Record& r = bench->db.current;
    r = store::BlankRecord();
    r.index.key.Set("KEY");
    r.index.day = static_cast<uint8_t>(1 + i % 28);
    r.index.month = static_cast<uint8_t>(1 + i % 12);
    store::AddRecord(bench->db, r, *bench->list);
  }
  return bench;
}

// A change that keeps the date: the stored entry read, both halves written. Without a group
// the writes go to the files as they always did.
void PlainChange(BenchDatabase& bench, int slot) {
  store::Record& r = bench.db.current;
  store::ReadRecord(bench.db, slot, r);
  r.data.topic.Set("CHANGED");
  store::IndexEntry stored;
  store::ReadIndexEntry(bench.db, slot, stored);
  store::WriteRecord(bench.db, slot, r);
}

void JournalledChange(BenchDatabase& bench, int slot) {
  store::Record& r = bench.db.current;
  store::ReadRecord(bench.db, slot, r);
  r.data.topic.Set("CHANGED");
  store::ModifyRecord(bench.db, slot, r);
}

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// state.range(0) changes; range(1) = 0: each its own group, else the bulk group size.
void BM_Change(benchmark::State& state) {
  const int changes = static_cast<int>(state.range(0));
  const int group_size = static_cast<int>(state.range(1));
  double journal_seconds = 0, plain_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = Filled();
    BenchDatabase& bench = *owned;
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    if (group_size == 0) {
      for (int i = 0; i < changes; ++i) JournalledChange(bench, (i * 7) % kRecords);
    } else {
      store::AtomicGroup group(bench.db);
      for (int i = 0; i < changes; ++i) {
        JournalledChange(bench, (i * 7) % kRecords);
        group.Step(group_size);
      }
    }
    journal_seconds += Seconds(start);
    state.PauseTiming();
    start = Clock::now();
    for (int i = 0; i < changes; ++i) PlainChange(bench, (i * 7) % kRecords);
    plain_seconds += Seconds(start);
    if (bench.reporter.failed) state.SkipWithError("a change failed");
    owned.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * changes);
  state.counters["us_per_change_journal"] = 1e6 * journal_seconds / (state.iterations() * changes);
  state.counters["us_per_change_plain"] = 1e6 * plain_seconds / (state.iterations() * changes);
  state.counters["ratio"] = plain_seconds > 0 ? journal_seconds / plain_seconds : 0;
}
BENCHMARK(BM_Change)
    ->ArgNames({"changes", "group"})
    ->Args({200, 0})
    ->Args({2000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
