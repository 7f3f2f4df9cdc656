// Copying 16,000 marked records (every other slot of a 32,000-record Database, each joined to
// its neighbour, a join the copy drops) into another Database, beside the floor measured in the
// same run: the raw write of the same bytes (16,000 IndexEntries and DataRecords in the copy's
// blocks, and one LookupFile record) into new files. "ratio" is copy time over floor time;
// "ratio_read_write" the same over the floor plus the raw read of the source's two files in the
// scan's blocks (the copy reads them whole when so many records are wanted); items_per_second is
// records copied per second.
//
//   BM_CopyRecords/0   into a new target
//   BM_CopyRecords/1   into an existing target of 16,000 records (appended after them)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/support/bench_database.h"
#include "store/copy_records.h"
#include "tests/support/numbered.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCopied = 16000;
constexpr const char* kExtensions[] = {".QDL", ".QDI", ".QDD"};

void Compose(int slot, store::Record& r) {
  r.index.key.Set(test_support::Numbered("KEY ", slot));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + slot % 12);
  r.index.year = 1995;
  r.data.topic.Set(test_support::Numbered("TOPIC ", slot));
  r.data.note_line1.Set("A note line that fills the record a little more, as notes do.");
  r.data.joins[0] = static_cast<int16_t>(slot ^ 1);
}

std::vector<int16_t> Slots(int first) {
  std::vector<int16_t> slots;
  for (int s = first; s < store::kMaxSlots; s += 2) slots.push_back(static_cast<int16_t>(s));
  return slots;
}

void Remove(const std::filesystem::path& d, const std::string& name) {
  for (const char* ext : kExtensions) std::filesystem::remove(d / (name + ext));
}

// The floor: the bytes the copy writes, written in its blocks into new files.
double RawWriteSeconds(bench_support::BenchDatabase& bench) {
  std::vector<uint8_t> index(1100 * store::kIndexEntryBytes, 'E');
  std::vector<uint8_t> data(144 * store::kDataRecordBytes, 'E');
  std::vector<uint8_t> lookup(store::kLookupBytes, 0xff);
  const auto start = Clock::now();
  dos::File i, d, l;
  i.Create(*bench.machine, "D:\\RAW.QDI", 1);
  d.Create(*bench.machine, "D:\\RAW.QDD", 1);
  for (int at = 0; at < kCopied; at += 1100) {
    const std::size_t n = static_cast<std::size_t>(std::min(1100, kCopied - at));
    i.Write(std::span<const uint8_t>(index.data(), n * store::kIndexEntryBytes));
  }
  for (int at = 0; at < kCopied; at += 144) {
    const std::size_t n = static_cast<std::size_t>(std::min(144, kCopied - at));
    d.Write(std::span<const uint8_t>(data.data(), n * store::kDataRecordBytes));
  }
  i.Close();
  d.Close();
  l.Create(*bench.machine, "D:\\RAW.QDL", 1);
  l.Write(lookup);
  l.Close();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Remove(bench.root / "d", "RAW");
  return seconds;
}

void BM_CopyRecords(benchmark::State& state) {
  const bool existing = state.range(0) == 1;
  bench_support::FullDatabase bench("quilldex_copy_bench", Compose);
  if (!bench.ok) state.SkipWithError("the Database could not be made");
  const std::filesystem::path d = bench.root / "d";
  const std::vector<int16_t> marked = Slots(0);
  if (existing && !store::CopyRecords(bench.db, "D:\\TEMPLATE", Slots(1)).ok()) {
    state.SkipWithError("the existing target could not be made");
  }
  double floor = 0, read = 0, copy = 0;
  for (auto _ : state) {
    floor += RawWriteSeconds(bench);
    const auto read_start = Clock::now();
    bench_support::RawRead(bench, bench_support::FileOfDatabase::kIndex, 0, store::kMaxSlots);
    bench_support::RawRead(bench, bench_support::FileOfDatabase::kData, 0, store::kMaxSlots);
    read += std::chrono::duration<double>(Clock::now() - read_start).count();
    Remove(d, "OUT");
    if (existing) {
      for (const char* ext : kExtensions) {
        std::filesystem::copy_file(d / (std::string("TEMPLATE") + ext),
                                   d / (std::string("OUT") + ext));
      }
    }
    const auto start = Clock::now();
    const store::CopyResult result = store::CopyRecords(bench.db, "D:\\OUT", marked);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    copy += seconds;
    state.SetIterationTime(seconds);
    if (!result.ok() || result.copied != kCopied) state.SkipWithError("the copy failed");
  }
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? copy / floor : 0);
  // The copy also reads the source: beside the raw read of its two files and the raw write.
  state.counters["read_ms"] = benchmark::Counter(read * 1000 / state.iterations());
  state.counters["ratio_read_write"] =
      benchmark::Counter(floor + read > 0 ? copy / (floor + read) : 0);
  state.SetItemsProcessed(state.iterations() * kCopied);
}
BENCHMARK(BM_CopyRecords)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
