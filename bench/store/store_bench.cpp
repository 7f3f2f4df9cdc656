// Time per add, change of date and delete on a Database growing to 32,000 records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "listscreen/item_list.h"
#include "platform/dos/dos.h"
#include "store/chains.h"
#include "store/database.h"

namespace {

struct NullReporter : store::FailureReporter {
  void FileError(int, dos::Error) override { failed = true; }
  void Corruption() override { failed = true; }
  bool failed = false;
};

struct NeverAsked : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

// A fresh Database D:\BENCH on a temporary drive.
struct BenchDatabase {
  BenchDatabase() {
    root = std::filesystem::temp_directory_path() / "quilldex_store_bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "d");
    dos::HostEnvironment host;
    host.variables["QUILLDEX_HOME"] = (root / "home").string();
    host.variables["QUILLDEX_DRIVE_D"] = (root / "d").string();
    host.working_directory = (root / "d").string();
    machine = std::make_unique<dos::Machine>(host);
    db.dos = machine.get();
    db.reporter = &reporter;
    store::SetDatabaseName(db, "D:\\", "BENCH");
    NeverAsked dialog;
    store::OpenDatabase(db, dialog);
    list = std::make_unique<listscreen::ItemList>();
  }
  ~BenchDatabase() {
    db.index_file.Close();
    db.data_file.Close();
    std::filesystem::remove_all(root);
  }

  void Compose(int i) {
    db.current = store::BlankRecord();
    db.current.index.key.Set("KEY " + std::to_string(i));
    db.current.index.day = static_cast<uint8_t>(1 + i % 28);
    db.current.index.month = static_cast<uint8_t>(1 + i % 12);
    db.current.data.topic.Set("TOPIC");
  }

  std::filesystem::path root;
  std::unique_ptr<dos::Machine> machine;
  NullReporter reporter;
  store::Database db;
  std::unique_ptr<listscreen::ItemList> list;
};

constexpr int kRecords = 32000;

// Adds 32,000 records, then changes the date of each, then deletes each; one benchmark per
// phase, reported per operation.
void BM_AddRecord(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = std::make_unique<BenchDatabase>();
    BenchDatabase& bench = *owned;
    state.ResumeTiming();
    for (int i = 0; i < kRecords; ++i) {
      bench.Compose(i);
      benchmark::DoNotOptimize(store::AddRecord(bench.db, *bench.list));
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
    auto owned = std::make_unique<BenchDatabase>();
    BenchDatabase& bench = *owned;
    for (int i = 0; i < kRecords; ++i) {
      bench.Compose(i);
      store::AddRecord(bench.db, *bench.list);
    }
    state.ResumeTiming();
    for (int slot = 0; slot < kRecords; ++slot) {
      store::ReadRecord(bench.db, slot, bench.db.current);
      bench.db.current.index.day = static_cast<uint8_t>(1 + (slot + 7) % 28);
      store::ModifyRecord(bench.db, slot);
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
    auto owned = std::make_unique<BenchDatabase>();
    BenchDatabase& bench = *owned;
    for (int i = 0; i < kRecords; ++i) {
      bench.Compose(i);
      store::AddRecord(bench.db, *bench.list);
    }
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
