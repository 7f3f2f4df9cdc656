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
#include "ui/draw.h"
#include "ui/toolkit.h"

namespace {

// One Database of 32,000 records in a temporary drive, built once for all benchmarks.
struct FullDatabase : bench_support::BenchDatabase {
  FullDatabase() : BenchDatabase("quilldex_mainscreen_bench") {
    ok = opened;
    for (int slot = 0; ok && slot < store::kMaxSlots; ++slot) {
      store::Record& r = db.current;
      r = store::BlankRecord();
      r.data.topic.Set("Topic " + std::to_string(slot));
      r.index.key.Set("Key of record " + std::to_string(slot));
      r.index.day = static_cast<uint8_t>(1 + slot % 28);
      r.index.month = static_cast<uint8_t>(1 + slot % 12);
      r.index.year = static_cast<int16_t>(1900 + slot % 100);
      r.data.note_line1.Set("A note line of record " + std::to_string(slot));
      r.data.supp1.Set("supp");
      // Joined to both neighbours on the list (both sides are written by the end).
      if (slot > 0) r.data.joins[0] = static_cast<int16_t>(slot - 1);
      if (slot + 1 < store::kMaxSlots)
        r.data.joins[slot > 0 ? 1 : 0] = static_cast<int16_t>(slot + 1);
      ok = store::AddRecord(db, db.current, *list).has_value();
    }
    list->current = 1;
  }
  bool ok = false;
};

// The full Database, or nullptr with the benchmark skipped when it could not be built.
FullDatabase* DatabaseOrSkip(benchmark::State& state) {
  static FullDatabase database;
  if (database.ok) return &database;
  state.SkipWithError("the Database could not be built");
  return nullptr;
}

// The MAIN screen drawn in full with the shown record of the full Database, which the session
// borrows for the while.
struct ShownMainScreen {
  explicit ShownMainScreen(FullDatabase& full_in)
      : full(full_in), device(nullptr), session(*full.machine) {
    session.db = std::move(full.db);
    session.list = std::move(full.list);
    session.toolkit = std::make_unique<ui::Toolkit>(device);
    ctx = std::make_unique<mainscreen::MainScreen>(session);
    ui::DrawMainScreen(session.tk(), ui::Redraw::kFull);
    mainscreen::ShowRecord(*ctx);
  }
  ~ShownMainScreen() {
    ctx.reset();
    full.db = std::move(session.db);
    full.list = std::move(session.list);
  }
  FullDatabase& full;
  video::HeadlessDevice device;
  session::Session session;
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
