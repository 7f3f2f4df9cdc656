// Export of 32,000 marked records beside its floors measured in the same run: the same
// records formatted in memory (no file), the raw read of the IndexFile and DataFile, and the
// write of the same bytes through the buffered writer. The machine is shared, so only the
// ratios are worth comparing between runs.
//
//   BM_Export/0   "ALL", no line breaks      BM_Export/1   "ALL" and "each Record"
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/retrieval/bench_texts.h"
#include "bench/support/bench_database.h"
#include "output/buffered_writer.h"
#include "retrieval/export.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRecords = 32000;

struct NoProgress : retrieval::ExportProgress {
  void ShowDone(int) override {}
  bool Interrupted() override { return false; }
};

struct Fixture {
  bench_texts::Composer composer;
  std::vector<store::Record> records;  // the same records in memory
  std::unique_ptr<bench_support::FullDatabase> bench;
  Fixture() {
    bench = std::make_unique<bench_support::FullDatabase>("quilldex_export_bench",
                                                          [&](int, store::Record& r) {
                                                            composer.Compose(r);
                                                            records.push_back(r);
                                                          });
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Export(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.bench->ok) return state.SkipWithError("no database");
  retrieval::ExportOptions options = retrieval::DefaultExportOptions(f.bench->db);
  options.file_name = "OUT.CSV";
  options.flags[retrieval::export_flag::kEachRecord] = state.range(0) == 1;
  NoProgress progress;
  double run = 0, memory = 0, raw = 0, write = 0;
  for (auto _ : state) {
    {
      bench_support::BorrowedSession borrowed(*f.bench);
      session::SelectionMarks& marks = *borrowed.session.marks;
      for (int p = 1; p <= kRecords; ++p) marks.marks[static_cast<std::size_t>(p - 1)] = 1;
      marks.last_marked = kRecords;
      const auto start = Clock::now();
      const retrieval::ExportResult r = retrieval::WriteExport(borrowed.session, options, progress);
      const double seconds = Seconds(start);
      if (r.failed || r.written != kRecords) return state.SkipWithError("export failed");
      run += seconds;
      state.SetIterationTime(seconds);
    }
    // Floor 1: the same records formatted in memory.
    auto start = Clock::now();
    std::string bytes;
    for (const store::Record& r : f.records) {
      bytes += retrieval::ExportRecordText(options, r, config::DateOrder::UK);
    }
    benchmark::DoNotOptimize(bytes.data());
    memory += Seconds(start);
    // Floor 2: the raw read of both files.
    start = Clock::now();
    bench_support::RawRead(*f.bench, bench_support::FileOfDatabase::kIndex, 0, kRecords);
    bench_support::RawRead(*f.bench, bench_support::FileOfDatabase::kData, 0, kRecords);
    raw += Seconds(start);
    // Floor 3: the same bytes written through the buffered writer.
    start = Clock::now();
    output::BufferedWriter writer;
    writer.Create(*f.bench->machine, "D:\\FLOOR.CSV");
    writer.Write(bytes);
    writer.Finish();
    write += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["memory_ms"] = memory * 1000 / n;
  state.counters["raw_read_ms"] = raw * 1000 / n;
  state.counters["write_ms"] = write * 1000 / n;
  state.counters["x_floor"] = memory + raw + write > 0 ? run / (memory + raw + write) : 0;
}
BENCHMARK(BM_Export)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
