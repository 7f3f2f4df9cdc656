// Showing the next record on the MAIN screen of a full Database (32,000 records, each joined
// to its neighbours): one Right arrow reads the record and its joined records' Topics and
// redraws only what changed. Should stay far below one 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "listscreen/item_list.h"
#include "mainscreen/mainscreen.h"
#include "platform/dos/dos.h"
#include "platform/video/headless.h"
#include "store/chains.h"
#include "store/database.h"
#include "ui/draw.h"
#include "ui/toolkit.h"

namespace {

struct NullReporter : store::FailureReporter {
  void FileError(int, dos::Error) override {}
  void Corruption() override {}
};
struct CancelDialog : store::OpenFailureDialog {
  store::OpenFailureAnswer AskOpenFailure() override { return store::OpenFailureAnswer::kCancel; }
};

// One Database of 32,000 records in a temporary drive, built once for all benchmarks.
struct FullDatabase {
  FullDatabase() {
    root = std::filesystem::temp_directory_path() / "quilldex_mainscreen_bench";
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
    CancelDialog dialog;
    ok = store::OpenDatabase(db, dialog);
    items = std::make_unique<listscreen::ItemList>();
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
      ok = store::AddRecord(db, *items).has_value();
    }
    items->current = 1;
  }
  ~FullDatabase() {
    store::CloseDatabase(db);
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root;
  std::unique_ptr<dos::Machine> machine;
  NullReporter reporter;
  store::Database db;
  std::unique_ptr<listscreen::ItemList> items;
  bool ok = false;
};

FullDatabase& Database() {
  static FullDatabase database;
  return database;
}

void BM_StepToNextRecord(benchmark::State& state) {
  FullDatabase& full = Database();
  if (!full.ok) {
    state.SkipWithError("the Database could not be built");
    return;
  }
  video::HeadlessDevice device(nullptr);
  ui::Toolkit tk(device);
  config::Settings settings;
  listscreen::ListModes modes;
  mainscreen::MainContext ctx(tk, *full.machine, settings, full.db, *full.items, modes);
  ui::DrawMainScreen(tk, ui::Redraw::kFull);
  mainscreen::ShowRecord(ctx);
  for (auto _ : state) {
    mainscreen::StepItem(ctx, mainscreen::Direction::kNext);
    benchmark::DoNotOptimize(device.screen().data());
  }
  state.counters["records"] = full.db.slot_count;
}
BENCHMARK(BM_StepToNextRecord)->Unit(benchmark::kMicrosecond);

// The same record shown again (a refresh after a command): nothing on the screen changes.
void BM_ShowSameRecordAgain(benchmark::State& state) {
  FullDatabase& full = Database();
  if (!full.ok) {
    state.SkipWithError("the Database could not be built");
    return;
  }
  video::HeadlessDevice device(nullptr);
  ui::Toolkit tk(device);
  config::Settings settings;
  listscreen::ListModes modes;
  mainscreen::MainContext ctx(tk, *full.machine, settings, full.db, *full.items, modes);
  ui::DrawMainScreen(tk, ui::Redraw::kFull);
  mainscreen::ShowRecord(ctx);
  for (auto _ : state) {
    mainscreen::ShowRecord(ctx);
    benchmark::DoNotOptimize(device.screen().data());
  }
}
BENCHMARK(BM_ShowSameRecordAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
