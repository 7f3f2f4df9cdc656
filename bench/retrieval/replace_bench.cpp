// Search and replace over 32,000 records of which 1,000 hold the text, without asking, beside
// its floor in the same run: the raw block read of both files the run reads, the same finds
// over the eleven texts of every record held in memory (a plain loop), and one ModifyRecord
// per changed record. Each iteration turns the text into another and the next turns it back,
// so every iteration changes the same 1,000 records. Counters: floor_ms, memory_finds_ms (its
// share for the finds), and x_floor, the run's time over the floor's.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/bench_database.h"
#include "retrieval/replace.h"
#include "store/chains.h"
#include "store/database.h"

namespace {

constexpr int kEvery = 32;  // 32,000 / 32 = 1,000 matches

struct NoAsking : retrieval::ReplaceDisplay {
  bool Interrupted() override { return false; }
  retrieval::ReplaceAnswer Ask(const retrieval::ReplaceMatch&) override {
    return retrieval::ReplaceAnswer::kUpdate;
  }
  void ShowDone(int) override {}
  void ShowUpdated(int) override {}
};

// The records the floor stores, and every record's eleven texts for its finds.
std::vector<store::Record> records_to_store(32000);
std::vector<std::array<std::string, retrieval::kReplaceFields>> texts_in_memory;

bench_support::FullDatabase& Bench() {
  static auto bench = std::make_unique<bench_support::FullDatabase>(
      "quilldex_replace_bench", [](int slot, store::Record& r) {
        r.index.key.Set("key " + std::to_string(slot));
        r.data.topic.Set(slot % kEvery == 0 ? "topic alpha" : "topic");
        r.data.note_line1.Set("a note line that says nothing in particular");
        auto& texts = texts_in_memory.emplace_back();
        for (int field = 0; field < retrieval::kReplaceFields; ++field) {
          texts[static_cast<std::size_t>(field)] = retrieval::ReplaceFieldText(r, field);
        }
      });
  return *bench;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The finds in memory: each text upper-cased into a buffer and searched for the pattern.
int MemoryFinds(std::string_view pattern) {
  int found = 0;
  std::array<char, 64> folded{};
  for (const auto& texts : texts_in_memory) {
    for (const std::string& text : texts) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        folded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      }
      found += std::string_view(folded.data(), text.size()).find(pattern) != std::string_view::npos;
    }
  }
  return found;
}

// The floor: both files read in the scan's blocks, the finds in memory, and the 1,000 changed
// records stored. The records are read first, untimed, as they stand between the runs' turns.
bool FloorSeconds(bench_support::FullDatabase& bench, double& seconds, double& finds) {
  using bench_support::FileOfDatabase;
  for (int slot = 0; slot < bench.db.slot_count; slot += kEvery) {
    if (!store::ReadRecord(bench.db, slot, records_to_store[static_cast<std::size_t>(slot)]))
      return false;
  }
  const auto start = Clock::now();
  bench_support::RawRead(bench, FileOfDatabase::kIndex, 0, bench.db.slot_count);
  bench_support::RawRead(bench, FileOfDatabase::kData, 0, bench.db.slot_count);
  const auto finds_start = Clock::now();
  benchmark::DoNotOptimize(MemoryFinds("ALPHA"));
  finds += Seconds(finds_start);
  for (int slot = 0; slot < bench.db.slot_count; slot += kEvery) {
    if (!store::ModifyRecord(bench.db, slot, records_to_store[static_cast<std::size_t>(slot)]))
      return false;
  }
  seconds += Seconds(start);
  return true;
}

void BM_Replace(benchmark::State& state) {
  auto& bench = Bench();
  if (!bench.ok) return state.SkipWithError("no database");
  double floor = 0, finds = 0, run = 0;
  retrieval::ReplaceOptions options;
  options.ask = false;
  NoAsking display;
  static bool forward = true;  // the texts stay turned between runs of this function
  for (auto _ : state) {
    if (!FloorSeconds(bench, floor, finds)) return state.SkipWithError("floor failed");
    bench_support::BorrowedSession borrowed(bench);
    const auto start = Clock::now();
    const auto r = retrieval::RunReplacement(borrowed.session, options, forward ? "alpha" : "omega",
                                             forward ? "omega" : "alpha", display);
    const double seconds = Seconds(start);
    run += seconds;
    state.SetIterationTime(seconds);
    if (r.updated != borrowed.session.db.slot_count / kEvery)
      return state.SkipWithError(("updated " + std::to_string(r.updated) + " done " +
                                  std::to_string(r.done) + (r.aborted ? " aborted" : ""))
                                     .c_str());
    forward = !forward;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor * 1000 / n;
  state.counters["memory_finds_ms"] = finds * 1000 / n;
  state.counters["x_floor"] = floor > 0 ? run / floor : 0;
}
BENCHMARK(BM_Replace)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
