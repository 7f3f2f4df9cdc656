// Pick-list compiles over 32,000 records of realistic texts (words drawn from a 20,000-word
// vocabulary by a Zipf-like law, commas and full stops among them), beside two floors measured
// in the same run: the same texts cut into words in memory (nothing kept), and the raw read of
// the files the compile reads (the machine is shared, so only the ratios are worth comparing).
//
//   BM_PickList/1   Key     (the IndexFile)
//   BM_PickList/4   Global  (both files, every text)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "bench/support/corpus.h"
#include "retrieval/keyword_search.h"
#include "retrieval/pick_list.h"

namespace {

using bench_support::FullDatabase;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 32000;

using bench_support::Corpus;

struct Fixture {
  Corpus corpus;
  std::vector<store::Record> records;  // the same texts in memory
  std::unique_ptr<FullDatabase> bench;
  Fixture() {
    bench = std::make_unique<FullDatabase>("quilldex_pick_list_bench", [&](int, store::Record& r) {
      corpus.Compose(r);
      records.push_back(r);
    });
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor in memory: every word of the texts the kind reads, cut and counted.
double MemorySeconds(const std::vector<store::Record>& records, bool global, long& words) {
  const auto start = Clock::now();
  const retrieval::WordCutter cutter(true);
  long n = 0;
  const auto count = [&n](std::string_view) { ++n; };
  for (const store::Record& r : records) {
    cutter.ForEachWord(r.index.key.Get(), count);
    if (!global) continue;
    for (const std::string& t :
         {r.data.topic.Get(), r.data.supp1.Get(), r.data.supp2.Get(), r.data.supp3.Get(),
          r.data.note_line1.Get(), r.data.note_line2.Get(), r.data.note_line3.Get(),
          r.data.note_line4.Get(), r.data.program.Get(), r.data.parameters.Get()}) {
      cutter.ForEachWord(t, count);
    }
  }
  words = n;
  return Seconds(start);
}

void BM_PickList(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.bench->ok) {
    state.SkipWithError("the Database could not be made");
    return;
  }
  const auto kind = static_cast<retrieval::PickKind>(state.range(0));
  const bool global = kind == retrieval::PickKind::kGlobal;
  double memory = 0, raw = 0, compile = 0;
  long words_met = 0;
  int written = 0;
  for (auto _ : state) {
    memory += MemorySeconds(f.records, global, words_met);
    auto start = Clock::now();
    using bench_support::FileOfDatabase;
    bench_support::RawRead(*f.bench, FileOfDatabase::kIndex, 0, kRecords);
    if (global) bench_support::RawRead(*f.bench, FileOfDatabase::kData, 0, kRecords);
    raw += Seconds(start);
    start = Clock::now();
    const retrieval::CompileResult r =
        retrieval::CompilePickList(f.bench->db, kind, true, f.bench->reporter, nullptr);
    const double seconds = Seconds(start);
    compile += seconds;
    state.SetIterationTime(seconds);
    written = r.words;
  }
  if (f.bench->reporter.failed || written == 0) state.SkipWithError("the compile failed");
  const double n = static_cast<double>(state.iterations());
  state.counters["words_met"] = static_cast<double>(words_met);
  state.counters["distinct"] = written;
  state.counters["memory_ms"] = memory * 1000 / n;
  state.counters["raw_read_ms"] = raw * 1000 / n;
  state.counters["x_memory"] = memory > 0 ? compile / memory : 0;
  state.counters["x_raw_read"] = raw > 0 ? compile / raw : 0;
}
BENCHMARK(BM_PickList)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
