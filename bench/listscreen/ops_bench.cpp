// Delete and Redate of all 32,000 items of a 32,000-record Database, marked, against their
// floor: the store's own operations on the same records (DeleteRecordAt; ReadRecord and
// ModifyRecord to a new day and month), on the same files, in the same run. The "ratio"
// counter is command time over floor time: what the command adds to the I/O the store needs
// (the loop over the marks, the checks for a key, the progress, the list and retrace work).
//
//   BM_DeleteMarked    "Delete", confirmed, with its progress in the box
//   BM_RedateMarked    "Redate" to a date on another chain for every record
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/bench_database.h"
#include "listscreen/delete_marked.h"
#include "listscreen/redate.h"
#include "platform/input/key.h"
#include "platform/video/headless.h"
#include "session/session.h"
#include "store/chains.h"
#include "tests/support/numbered.h"
#include "ui/toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRecords = 32000;

struct NeverAsked : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

// The 32,000-record Database built once, closed, and its three files kept aside; each run
// starts from a fresh copy of them.
struct Original {
  Original() : bench("quilldex_listscreen_ops_bench") {
    ok = bench.opened;
    for (int i = 0; ok && i < kRecords; ++i) {
      store::Record& r = bench.db.current;
      r = store::BlankRecord();
      r.index.key.Set(test_support::Numbered("KEY ", i));
      r.index.day = static_cast<uint8_t>(1 + i % 28);
      r.index.month = static_cast<uint8_t>(1 + i % 12);
      r.data.topic.Set(test_support::Numbered("TOPIC ", i));
      ok = store::AddRecord(bench.db, bench.db.current, *bench.list).has_value();
    }
    ok = ok && store::CloseDatabase(bench.db);
    bench.opened = false;
    bench.KeepFiles();
  }
  void Restore() const { bench.RestoreFiles(); }
  bench_support::BenchDatabase bench;
  bool ok = false;
};

Original* OriginalOrSkip(benchmark::State& state) {
  static Original original;
  if (original.ok) return &original;
  state.SkipWithError("the Database could not be built");
  return nullptr;
}

// A session over a fresh copy, with every one of its 32,000 items listed and marked.
struct Run {
  explicit Run(Original& original) : device(nullptr), s(*original.bench.machine) {
    original.Restore();
    s.db.reporter = &failures;
    store::SetDatabaseName(s.db, "D:\\", "BENCH");
    NeverAsked dialog;
    ok = store::OpenDatabase(s.db, dialog);
    s.toolkit = std::make_unique<ui::Toolkit>(device);
    s.tk().style.ButtonBounceDelay = 0;
    for (int slot = 0; slot < kRecords; ++slot) {
      s.list->Append(static_cast<int16_t>(slot));
      s.marks->Toggle(slot + 1);
    }
    s.list->current = 1;
    s.marks->RecountLastMarked(s.list->count);
    s.modes.select_mode = true;
  }
  ~Run() {
    if (ok) store::CloseDatabase(s.db);
  }
  bench_support::FailureFlag failures;
  video::HeadlessDevice device;
  session::Session s;
  bool ok = false;
};

template <typename Floor, typename Command>
void Measure(benchmark::State& state, Floor floor_run, Command command_run) {
  Original* original = OriginalOrSkip(state);
  if (original == nullptr) return;
  double floor = 0, command = 0;
  for (auto _ : state) {
    {
      Run run(*original);
      const auto start = Clock::now();
      floor_run(run);
      floor += std::chrono::duration<double>(Clock::now() - start).count();
      if (!run.ok || run.failures.failed) state.SkipWithError("the floor failed");
    }
    Run run(*original);
    const auto start = Clock::now();
    const bool done = command_run(run);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    command += seconds;
    state.SetIterationTime(seconds);
    if (!run.ok || run.failures.failed || !done) state.SkipWithError("the command failed");
  }
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? command / floor : 0);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_DeleteMarked(benchmark::State& state) {
  Measure(
      state,
      [](Run& run) {
        for (int slot = 0; slot < kRecords; ++slot) store::DeleteRecordAt(run.s.db, slot);
      },
      [](Run& run) {
        run.device.QueueKey(input::KeyFromChar('D'));
        // No HomeItem (0), so that all 32,000 go.
        const listscreen::DeleteSelectedResult result = listscreen::DeleteSelected(run.s, 0);
        return result.confirmed && result.step.deleted == kRecords && run.s.list->count == 0;
      });
}
BENCHMARK(BM_DeleteMarked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RedateMarked(benchmark::State& state) {
  Measure(
      state,
      [](Run& run) {
        store::Record& r = run.s.db.current;
        for (int slot = 0; slot < kRecords; ++slot) {
          store::ReadRecord(run.s.db, slot, r);
          r.index.day = 30;
          r.index.month = 12;
          r.index.year = 1999;
          store::ModifyRecord(run.s.db, slot, r);
        }
      },
      [](Run& run) {
        for (const char* typed : {"30\t", "12\t", "1999\r"}) {
          for (const char* c = typed; *c; ++c) {
            run.device.QueueKey(input::KeyFromChar(static_cast<uint8_t>(*c)));
          }
        }
        const listscreen::RedateResult result = listscreen::Redate(run.s, 1);
        return result.redated == kRecords;
      });
}
BENCHMARK(BM_RedateMarked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
