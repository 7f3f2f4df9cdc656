// Showing the next record on the MAIN screen of a full Database (32,000 records, each joined
// to its neighbours): one Right arrow reads the record and its joined records' Topics and
// redraws only what changed. Should stay far below one 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/bench_database.h"
#include "mainscreen/mainscreen.h"
#include "platform/video/headless.h"
#include "store/chains.h"
#include "store/database.h"
#include "tests/support/numbered.h"
#include "ui/draw.h"
#include "ui/toolkit.h"

namespace {

using bench_support::FullDatabase;

// A record of its own per slot, joined to both neighbours on the list (both sides are written
// by the end).
void Compose(int slot, store::Record& r) {
  r.data.topic.Set(test_support::Numbered("Topic ", slot));
  r.index.key.Set(test_support::Numbered("Key of record ", slot));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + slot % 12);
  r.index.year = static_cast<int16_t>(1900 + slot % 100);
  r.data.note_line1.Set(test_support::Numbered("A note line of record ", slot));
  r.data.supp1.Set("supp");
  if (slot > 0) r.data.joins[0] = static_cast<int16_t>(slot - 1);
  if (slot + 1 < store::kMaxSlots) r.data.joins[slot > 0 ? 1 : 0] = static_cast<int16_t>(slot + 1);
}

// The full Database, built once for all benchmarks, or nullptr with the benchmark skipped
// when it could not be built.
FullDatabase* DatabaseOrSkip(benchmark::State& state) {
  static FullDatabase database("quilldex_mainscreen_bench", Compose);
  if (database.ok) return &database;
  state.SkipWithError("the Database could not be built");
  return nullptr;
}

// The MAIN screen drawn in full with the shown record of the full Database.
struct ShownMainScreen {
  explicit ShownMainScreen(FullDatabase& full) : borrowed(full), session(borrowed.session) {
    ctx = std::make_unique<mainscreen::MainScreen>(session);
    ui::DrawMainScreen(session.tk(), ui::Redraw::kFull);
    mainscreen::ShowRecord(*ctx);
  }
  ~ShownMainScreen() { ctx.reset(); }
  bench_support::BorrowedSession borrowed;
  session::Session& session;
  video::HeadlessDevice& device = borrowed.device;
  std::unique_ptr<mainscreen::MainScreen> ctx;
};

void BM_StepToNextRecord(benchmark::State& state) {
  FullDatabase* full = DatabaseOrSkip(state);
  if (full == nullptr) return;
  ShownMainScreen screen(*full);
  for (auto _ : state) {
    mainscreen::StepItem(*screen.ctx, mainscreen::Direction::kNext);
    benchmark::DoNotOptimize(screen.device.screen().data());
  }
  state.counters["records"] = full->db.slot_count;
}
BENCHMARK(BM_StepToNextRecord)->Unit(benchmark::kMicrosecond);

// The same record shown again (a refresh after a command): nothing on the screen changes.
void BM_ShowSameRecordAgain(benchmark::State& state) {
  FullDatabase* full = DatabaseOrSkip(state);
  if (full == nullptr) return;
  ShownMainScreen screen(*full);
  for (auto _ : state) {
    mainscreen::ShowRecord(*screen.ctx);
    benchmark::DoNotOptimize(screen.device.screen().data());
  }
}
BENCHMARK(BM_ShowSameRecordAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
