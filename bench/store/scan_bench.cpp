// A whole-Database record scan over 32,000 records against its floor, the raw read of the same
// file in the same blocks, measured in the same run: the "ratio" counter is scan time over
// floor time (the machine is shared, so only the ratio is worth comparing between runs).
//
//   BM_RecordScan/0   IndexEntries only (what a key scan reads)
//   BM_RecordScan/1   DataRecords only (what a topic scan reads)
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/bench_database.h"
#include "store/chains.h"
#include "store/record_scan.h"
#include "tests/support/numbered.h"

namespace {

using bench_support::BenchDatabase;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 32000;

std::unique_ptr<BenchDatabase> FilledDatabase() {
  auto bench = std::make_unique<BenchDatabase>("quilldex_scan_bench");
  for (int i = 0; i < kRecords; ++i) {
    store::Record& r = bench->db.current;
    r = store::BlankRecord();
    r.index.key.Set(test_support::Numbered("KEY ", i));
    r.index.day = static_cast<uint8_t>(1 + i % 28);
    r.index.month = static_cast<uint8_t>(1 + i % 12);
    r.data.topic.Set(test_support::Numbered("TOPIC ", i));
    store::AddRecord(bench->db, bench->db.current, *bench->list);
  }
  return bench;
}

// The floor: the file read in the scan's blocks and nothing done with the bytes.
double RawReadSeconds(BenchDatabase& bench, bool data) {
  const auto start = Clock::now();
  bench_support::RawRead(
      bench, data ? bench_support::FileOfDatabase::kData : bench_support::FileOfDatabase::kIndex, 0,
      kRecords);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double ScanSeconds(BenchDatabase& bench, bool data, int& live) {
  const auto start = Clock::now();
  store::RecordScan scan(bench.db, data ? store::ScanParts::kData : store::ScanParts::kIndex);
  live = 0;
  while (scan.Next()) {
    const uint8_t status = data ? scan.data().status : scan.index().status;
    if (status == store::kStatusLive) ++live;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RecordScan(benchmark::State& state) {
  const bool data = state.range(0) == 1;
  auto bench = FilledDatabase();
  if (bench->reporter.failed) state.SkipWithError("the Database could not be made");
  double floor = 0, scan = 0;
  for (auto _ : state) {
    floor += RawReadSeconds(*bench, data);
    int live = 0;
    const double seconds = ScanSeconds(*bench, data, live);
    scan += seconds;
    state.SetIterationTime(seconds);
    if (live != kRecords) state.SkipWithError("the scan missed records");
  }
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? scan / floor : 0);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecordScan)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
