// The cost of durability: each operation stored through the journal beside the same operation's
// record transfers without it (straight to the files, nothing put on the disk), in the same run,
// on the same Database of 2,000 records (a fresh copy for each side). The counter "ratio" is the
// durable time over the plain time; "ms_per_op" and "ms_per_record" are the durable figures.
//
//   BM_Single/op:0..2     one add, change or delete at a time, each its own group (200 of them)
//   BM_Bulk/cmd:0..1      the Delete of 1,000 marked records, and a replace over 1,000 records,
//                         committed every 100; the floor is the same records' transfers one by
//                         one (so the command's own work, the matching of Replace say, is in the
//                         durable side only)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/bench_database.h"
#include "listscreen/delete_marked.h"
#include "platform/video/headless.h"
#include "retrieval/replace.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/database.h"
#include "store/day_of_year.h"
#include "store/journal.h"
#include "tests/support/numbered.h"
#include "ui/toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRecords = 2000;
constexpr int kSingles = 200;
constexpr int kBulkRecords = 1000;

struct NeverAsked : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

// The Database built once and closed, its files kept aside; each side starts from a copy.
struct Original {
  Original() : bench("quilldex_journal_bench") {
    ok = bench.opened;
    {
      // Appended records need no before-images: one group fills the files quickly.
      store::AtomicGroup group(bench.db);
      for (int i = 0; ok && i < kRecords; ++i) {
        store::Record& r = bench.db.current;
        r = store::BlankRecord();
        r.index.key.Set(test_support::Numbered("KEY ", i));
        r.index.day = static_cast<uint8_t>(1 + i % 28);
        r.index.month = static_cast<uint8_t>(1 + i % 12);
        r.data.topic.Set(test_support::Numbered("alpha ", i));
        ok = store::AddRecord(bench.db, r, *bench.list).has_value();
      }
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

// A session over a fresh copy with every record listed, the first kBulkRecords marked.
struct Run {
  explicit Run(Original& original) : device(nullptr), s(*original.bench.machine) {
    original.Restore();
    s.db.reporter = &failures;
    store::SetDatabaseName(s.db, "D:\\", "BENCH");
    NeverAsked dialog;
    ok = store::OpenDatabase(s.db, dialog);
    s.toolkit = std::make_unique<ui::Toolkit>(device);
    for (int slot = 0; slot < kRecords; ++slot) s.list->Append(static_cast<int16_t>(slot));
    for (int p = 1; p <= kBulkRecords; ++p) s.marks->Toggle(p);
    s.list->current = 1;
    s.marks->RecountLastMarked(s.list->count);
    s.modes.select_mode = true;
  }
  ~Run() {
    if (ok) store::CloseDatabase(s.db);
  }
  store::Database& db() { return s.db; }
  bench_support::FailureFlag failures;
  video::HeadlessDevice device;
  session::Session s;
  bool ok = false;
};

// --- the record transfers of each operation, without the journal ----------------------------

// An add at the end of the files: the tail of its chain read and linked to it.
void PlainAdd(store::Database& db, int n) {
  store::Record r = store::BlankRecord();
  r.index.status = r.data.status = store::kStatusLive;
  r.index.key.Set(test_support::Numbered("NEW ", n));
  r.index.day = r.index.month = 1;
  const int slot = db.slot_count;
  const int tail = db.lookup.chain_tail[store::ChainOfDate(1, 1)];
  r.data.prev = static_cast<int16_t>(tail);
  store::DataRecord neighbour;
  store::ReadDataRecord(db, tail, neighbour);
  store::WriteRecord(db, slot, r);
  neighbour.next = static_cast<int16_t>(slot);
  store::WriteDataRecord(db, tail, neighbour);
  db.lookup.chain_tail[store::ChainOfDate(1, 1)] = static_cast<int16_t>(slot);
}

// A change that keeps the date: the stored entry read, both halves written.
void PlainChange(store::Database& db, int slot) {
  store::Record r;
  store::ReadRecord(db, slot, r);
  r.data.topic.Set("omega");
  store::IndexEntry stored;
  store::ReadIndexEntry(db, slot, stored);
  store::WriteRecord(db, slot, r);
}

// A delete: the record and its two neighbours read, the neighbours relinked, the record marked.
void PlainDelete(store::Database& db, int slot) {
  store::Record r;
  store::ReadRecord(db, slot, r);
  store::DataRecord prev, next;
  if (r.data.prev != store::kNone) {
    store::ReadDataRecord(db, r.data.prev, prev);
    prev.next = r.data.next;
    store::WriteDataRecord(db, r.data.prev, prev);
  }
  if (r.data.next != store::kNone) {
    store::ReadDataRecord(db, r.data.next, next);
    next.prev = r.data.prev;
    store::WriteDataRecord(db, r.data.next, next);
  }
  r.index.status = r.data.status = store::kStatusDeleted;
  store::WriteRecord(db, slot, r);
}

// --- the durable operations -------------------------------------------------------------------

bool DurableAdd(store::Database& db, session::ItemList& list, int n) {
  store::Record r = store::BlankRecord();
  r.index.key.Set(test_support::Numbered("NEW ", n));
  r.index.day = r.index.month = 1;
  return store::AddRecord(db, r, list).has_value();
}

bool DurableChange(store::Database& db, int slot) {
  store::Record r;
  if (!store::ReadRecord(db, slot, r)) return false;
  r.data.topic.Set("omega");
  return store::ModifyRecord(db, slot, r);
}

struct UpdateAll : retrieval::ReplaceDisplay {
  bool Interrupted() override { return false; }
  retrieval::ReplaceAnswer Ask(const retrieval::ReplaceMatch&) override {
    return retrieval::ReplaceAnswer::kUpdate;
  }
  void ShowDone(int) override {}
  void ShowUpdated(int) override {}
};

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Runs the plain and the durable side on fresh copies, times both, and reports per operation
// (`operations` of them per run) and per record (`records`).
void Measure(benchmark::State& state, int operations, int records,
             const std::function<void(Run&)>& plain, const std::function<bool(Run&)>& durable) {
  Original* original = OriginalOrSkip(state);
  if (original == nullptr) return;
  double plain_seconds = 0, durable_seconds = 0;
  for (auto _ : state) {
    {
      Run run(*original);
      const auto start = Clock::now();
      plain(run);
      plain_seconds += Seconds(start);
      if (!run.ok || run.failures.failed) state.SkipWithError("the plain side failed");
    }
    Run run(*original);
    const auto start = Clock::now();
    const bool done = durable(run);
    const double seconds = Seconds(start);
    durable_seconds += seconds;
    state.SetIterationTime(seconds);
    if (!run.ok || run.failures.failed || !done) state.SkipWithError("the durable side failed");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_per_op"] = 1e3 * durable_seconds / (n * operations);
  state.counters["ms_per_op_plain"] = 1e3 * plain_seconds / (n * operations);
  state.counters["ms_per_record"] = 1e3 * durable_seconds / (n * records);
  state.counters["ms_per_record_plain"] = 1e3 * plain_seconds / (n * records);
  state.counters["ratio"] = plain_seconds > 0 ? durable_seconds / plain_seconds : 0;
  state.SetItemsProcessed(state.iterations() * records);
}

// Slots spread over the files, never the same twice.
int SpreadSlot(int i) {
  return (i * 7) % kRecords;
}

void BM_Single(benchmark::State& state) {
  switch (state.range(0)) {
    case 0:
      state.SetLabel("add");
      Measure(
          state, kSingles, kSingles,
          [](Run& run) {
            for (int i = 0; i < kSingles; ++i) PlainAdd(run.db(), i);
          },
          [](Run& run) {
            bool ok = true;
            for (int i = 0; i < kSingles; ++i) ok = DurableAdd(run.db(), *run.s.list, i) && ok;
            return ok;
          });
      break;
    case 1:
      state.SetLabel("change");
      Measure(
          state, kSingles, kSingles,
          [](Run& run) {
            for (int i = 0; i < kSingles; ++i) PlainChange(run.db(), SpreadSlot(i));
          },
          [](Run& run) {
            bool ok = true;
            for (int i = 0; i < kSingles; ++i) ok = DurableChange(run.db(), SpreadSlot(i)) && ok;
            return ok;
          });
      break;
    default:
      state.SetLabel("delete");
      Measure(
          state, kSingles, kSingles,
          [](Run& run) {
            for (int i = 0; i < kSingles; ++i) PlainDelete(run.db(), SpreadSlot(i));
          },
          [](Run& run) {
            bool ok = true;
            for (int i = 0; i < kSingles; ++i) {
              ok = store::DeleteRecordAt(run.db(), SpreadSlot(i)) && ok;
            }
            return ok;
          });
      break;
  }
}
BENCHMARK(BM_Single)
    ->ArgName("op")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_Bulk(benchmark::State& state) {
  if (state.range(0) == 0) {
    state.SetLabel("delete 1000 marked");
    Measure(
        state, 1, kBulkRecords,
        [](Run& run) {
          for (int slot = 0; slot < kBulkRecords; ++slot) PlainDelete(run.db(), slot);
        },
        [](Run& run) {
          // No HomeItem (0): every marked record goes.
          return listscreen::DeleteMarkedRecords(run.s, 0, nullptr).deleted == kBulkRecords;
        });
  } else {
    state.SetLabel("replace over 1000");
    Measure(
        state, 1, kBulkRecords,
        [](Run& run) {
          for (int slot = 0; slot < kBulkRecords; ++slot) PlainChange(run.db(), slot);
        },
        [](Run& run) {
          // The list's first 1,000 records, each changed once.
          retrieval::ReplaceOptions options;
          options.whole_database = false;
          options.ask = false;
          run.s.list->count = kBulkRecords;
          UpdateAll display;
          return retrieval::RunReplacement(run.s, options, "alpha", "omega", display).updated ==
                 kBulkRecords;
        });
  }
}
BENCHMARK(BM_Bulk)
    ->ArgName("cmd")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
