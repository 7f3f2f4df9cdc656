// Time per add, change of date and delete on a Database growing to 32,000 records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/bench_database.h"
#include "store/chains.h"
#include "store/database.h"

namespace {

using bench_support::BenchDatabase;

constexpr const char* kDrive = "quilldex_store_bench";

void Compose(BenchDatabase& bench, int i) {
  store::Record& r = bench.db.current;
  r = store::BlankRecord();
  r.index.key.Set("KEY " + std::to_string(i));
  r.index.day = static_cast<uint8_t>(1 + i % 28);
  r.index.month = static_cast<uint8_t>(1 + i % 12);
  r.data.topic.Set("TOPIC");
}

constexpr int kRecords = 32000;

// A Database already holding the 32,000 records the add benchmark adds.
std::unique_ptr<BenchDatabase> FilledDatabase() {
  auto bench = std::make_unique<BenchDatabase>(kDrive);
  for (int i = 0; i < kRecords; ++i) {
    Compose(*bench, i);
    store::AddRecord(bench->db, bench->db.current, *bench->list);
  }
  return bench;
}

// Adds 32,000 records, then changes the date of each, then deletes each; one benchmark per
// phase, reported per operation.
void BM_AddRecord(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = std::make_unique<BenchDatabase>(kDrive);
    BenchDatabase& bench = *owned;
    state.ResumeTiming();
    for (int i = 0; i < kRecords; ++i) {
      Compose(bench, i);
      benchmark::DoNotOptimize(store::AddRecord(bench.db, bench.db.current, *bench.list));
    }
    if (bench.reporter.failed) state.SkipWithError("add failed");
    state.PauseTiming();
    owned.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_AddRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ModifyRecordNewDate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = FilledDatabase();
    BenchDatabase& bench = *owned;
    state.ResumeTiming();
    for (int slot = 0; slot < kRecords; ++slot) {
      store::ReadRecord(bench.db, slot, bench.db.current);
      bench.db.current.index.day = static_cast<uint8_t>(1 + (slot + 7) % 28);
      store::ModifyRecord(bench.db, slot, bench.db.current);
    }
    if (bench.reporter.failed) state.SkipWithError("change failed");
    state.PauseTiming();
    owned.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ModifyRecordNewDate)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteRecord(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = FilledDatabase();
    BenchDatabase& bench = *owned;
    state.ResumeTiming();
    // Deleting from the end of the list keeps Remove slot cheap; the record work is the same.
    while (bench.list->count > 0) {
      bench.list->current = bench.list->count;
      store::DeleteRecord(bench.db, *bench.list);
    }
    if (bench.reporter.failed) state.SkipWithError("delete failed");
    state.PauseTiming();
    owned.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DeleteRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
