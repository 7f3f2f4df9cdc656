// Search and replace over 32,000 records of which 1,000 hold the text, without asking, beside
// its floor in the same run: the read of every record the run makes plus one ModifyRecord per
// changed record. Each iteration turns the text into another and the next turns it back, so
// every iteration changes the same 1,000 records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

bench_support::FullDatabase& Bench() {
  static auto bench = std::make_unique<bench_support::FullDatabase>(
      "quilldex_replace_bench", [](int slot, store::Record& r) {
        r.index.key.Set("key " + std::to_string(slot));
        r.data.topic.Set(slot % kEvery == 0 ? "topic alpha" : "topic");
        r.data.note_line1.Set("a note line that says nothing in particular");
      });
  return *bench;
}

void BM_Replace(benchmark::State& state) {
  auto& bench = Bench();
  if (!bench.ok) return state.SkipWithError("no database");
  bench_support::BorrowedSession borrowed(bench);
  retrieval::ReplaceOptions options;
  options.ask = false;
  NoAsking display;
  static bool forward = true;  // the texts stay turned between runs of this function
  for (auto _ : state) {
    const auto r = retrieval::RunReplacement(borrowed.session, options, forward ? "alpha" : "omega",
                                             forward ? "omega" : "alpha", display);
    if (r.updated != borrowed.session.db.slot_count / kEvery)
      return state.SkipWithError(("updated " + std::to_string(r.updated) + " done " +
                                  std::to_string(r.done) + (r.aborted ? " aborted" : ""))
                                     .c_str());
    forward = !forward;
  }
}
BENCHMARK(BM_Replace)->Unit(benchmark::kMillisecond);

// The floor: every record read as the run reads it, and the 1,000 changed ones stored.
void BM_ReadAllModifyMatches(benchmark::State& state) {
  auto& bench = Bench();
  if (!bench.ok) return state.SkipWithError("no database");
  for (auto _ : state) {
    for (int slot = 0; slot < bench.db.slot_count; ++slot) {
      store::Record r;
      if (!store::ReadRecord(bench.db, slot, r)) return state.SkipWithError("read failed");
      if (slot % kEvery == 0 && !store::ModifyRecord(bench.db, slot, r)) {
        return state.SkipWithError("modify failed");
      }
    }
  }
}
BENCHMARK(BM_ReadAllModifyMatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
