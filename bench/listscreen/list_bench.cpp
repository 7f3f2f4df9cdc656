// The LIST screen over a full Database (32,000 records, all on the list), each against its
// floor measured in the same run: the "ratio" counter is screen time over floor time (the
// machine is shared, so only the ratio is worth comparing between runs).
//
//   BM_RedrawPage      the page's 16 Keys read and drawn, against one raw read of those 16
//                      IndexEntries
//   BM_ToggleAllMarks  the sigma button in SelectMode, against inverting 32,000 bytes
//   BM_Exclude         eXclude of 16,000 marked items out of 32,000, against compacting the
//                      same entries in a plain loop
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "listscreen/list_screen.h"
#include "listscreen/remove_items.h"
#include "platform/video/headless.h"
#include "session/session.h"
#include "store/chains.h"
#include "store/database.h"
#include "tests/support/numbered.h"
#include "ui/toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench_support::FullDatabase;

void Compose(int slot, store::Record& r) {
  r.index.key.Set(test_support::Numbered("Key of record ", slot));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + slot % 12);
}

FullDatabase* DatabaseOrSkip(benchmark::State& state) {
  static FullDatabase database("quilldex_list_bench", Compose);
  if (database.ok) return &database;
  state.SkipWithError("the Database could not be built");
  return nullptr;
}

// The LIST screen over a session that borrows the full Database and its list.
struct ShownList {
  explicit ShownList(FullDatabase& full) : borrowed(full), s(borrowed.session) {
    screen = std::make_unique<listscreen::ListScreen>(s);
  }
  ~ShownList() { screen.reset(); }
  bench_support::BorrowedSession borrowed;
  session::Session& s;
  video::HeadlessDevice& device = borrowed.device;
  std::unique_ptr<listscreen::ListScreen> screen;
};

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor: the page's 16 IndexEntries in one read, nothing done with the bytes.
double RawPageReadSeconds(FullDatabase& full) {
  const auto start = Clock::now();
  dos::File file;
  file.Open(*full.machine, store::DatabaseFile(full.db, store::kIndexExtension),
            store::kIndexEntryBytes, dos::File::Mode::Read);
  std::array<uint8_t, 16 * store::kIndexEntryBytes> buffer{};
  file.Read(buffer);
  benchmark::DoNotOptimize(buffer.data());
  file.Close();
  return Seconds(start);
}

void BM_RedrawPage(benchmark::State& state) {
  FullDatabase* full = DatabaseOrSkip(state);
  if (full == nullptr) return;
  double floor = 0, redraw = 0;
  for (auto _ : state) {
    {
      ShownList shown(*full);
      const auto start = Clock::now();
      shown.screen->RedrawPage();
      const double seconds = Seconds(start);
      redraw += seconds;
      state.SetIterationTime(seconds);
      benchmark::DoNotOptimize(shown.device.screen().data());
    }
    floor += RawPageReadSeconds(*full);
  }
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? redraw / floor : 0);
}
BENCHMARK(BM_RedrawPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ToggleAllMarks(benchmark::State& state) {
  FullDatabase* full = DatabaseOrSkip(state);
  if (full == nullptr) return;
  ShownList shown(*full);
  shown.s.modes.SetSelectMode(true, *shown.s.marks, store::kMaxSlots);
  std::vector<uint8_t> bytes(store::kMaxSlots);
  double floor = 0, sigma = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (uint8_t& b : bytes) b ^= 1;
    benchmark::DoNotOptimize(bytes.data());
    floor += Seconds(start);
    start = Clock::now();
    shown.screen->ToggleAllMarks();
    const double seconds = Seconds(start);
    sigma += seconds;
    state.SetIterationTime(seconds);
  }
  if (shown.s.list->count != store::kMaxSlots) state.SkipWithError("the list is not full");
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? sigma / floor : 0);
}
BENCHMARK(BM_ToggleAllMarks)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Exclude(benchmark::State& state) {
  session::ItemList list;
  session::SelectionMarks marks;
  std::vector<int16_t> entries(store::kMaxSlots);
  double floor = 0, exclude = 0;
  for (auto _ : state) {
    list.Clear();
    for (int i = 0; i < store::kMaxSlots; ++i) list.Append(static_cast<int16_t>(i));
    for (int p = 2; p <= store::kMaxSlots; p += 2) marks.Toggle(p);  // every other item
    marks.RecountLastMarked(list.count);
    std::vector<uint8_t> marked(marks.marks.begin(), marks.marks.end());

    auto start = Clock::now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (marked[i] == 0) entries[kept++] = static_cast<int16_t>(i);
    }
    benchmark::DoNotOptimize(entries.data());
    floor += Seconds(start);

    start = Clock::now();
    listscreen::RemoveItems(list, marks, listscreen::Keep::kUnmarked, 1);
    const double seconds = Seconds(start);
    exclude += seconds;
    state.SetIterationTime(seconds);
    if (list.count != store::kMaxSlots / 2 || kept != static_cast<std::size_t>(list.count)) {
      state.SkipWithError("eXclude kept the wrong items");
    }
  }
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? exclude / floor : 0);
}
BENCHMARK(BM_Exclude)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
