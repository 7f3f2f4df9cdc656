// Get over 32,000 records with realistic Keys, Topics and dates, each retrieval beside its
// floor measured in the same run: the same question answered by a plain loop over the texts
// held in memory, plus the raw read of the file the retrieval needs in the same blocks. The
// "ratio" counter is Get time over floor time (the machine is shared, so only the ratio is
// worth comparing between runs).
//
//   BM_Get/0   Key prefix "GAR"
//   BM_Get/1   Topic prefix "INV"
//   BM_Get/2   date range 01/01/1995 to 31/12/1995
//   BM_Get/3   record range 1001 to 5000
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "config/text.h"
#include "retrieval/get_scans.h"
#include "retrieval/retrieval.h"
#include "store/record_scan.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRecords = 32000;

constexpr std::array<const char*, 16> kWords = {
    "garden",  "invoice", "letter", "meeting", "account", "travel",  "recipe",  "contract",
    "payment", "journal", "report", "garage",  "invites", "minutes", "project", "birthday"};

std::string Words(int slot, int salt) {
  std::string text = kWords[(slot * 7 + salt) % kWords.size()];
  text += ' ';
  text += kWords[(slot / 16 + salt * 3) % kWords.size()];
  text += ' ';
  text += std::to_string(slot);
  return text;
}

void Compose(int slot, store::Record& r) {
  r.index.key.Set(Words(slot, 0));
  r.data.topic.Set(Words(slot, 5).substr(0, 20));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + (slot / 28) % 12);
  r.index.year = static_cast<int16_t>(1990 + slot % 10);
}

// The texts in memory that the floor's plain loop answers from.
struct Texts {
  std::vector<std::string> keys, topics, dates;
  std::vector<uint8_t> status;
};

Texts TextsOf() {
  Texts t;
  for (int slot = 0; slot < kRecords; ++slot) {
    store::Record r = store::BlankRecord();
    Compose(slot, r);
    t.keys.push_back(r.index.key.Get());
    t.topics.push_back(r.data.topic.Get());
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", r.index.year, r.index.month, r.index.day);
    t.dates.push_back(date);
    t.status.push_back(store::kStatusLive);
  }
  return t;
}

bool Prefix(const std::string& text, std::string_view asked) {
  return text.size() >= asked.size() &&
         config::UpperCase(std::string_view(text).substr(0, asked.size())) == asked;
}

int FloorLoop(const Texts& t, int which) {
  int found = 0;
  for (int slot = 0; slot < kRecords; ++slot) {
    bool match = false;
    switch (which) {
      case 0:
        match = Prefix(t.keys[slot], "GAR");
        break;
      case 1:
        match = Prefix(t.topics[slot], "INV");
        break;
      case 2:
        match = t.dates[slot] >= "19950101" && t.dates[slot] <= "19951231";
        break;
      default:
        match = slot >= 1000 && slot < 5000 && t.status[slot] == store::kStatusLive;
    }
    found += match;
  }
  return found;
}

// The file the retrieval needs, read in its blocks: the DataFile for a topic, the IndexFile
// otherwise (only the range's part of it for a record range).
void RawRead(bench_support::BenchDatabase& bench, int which) {
  using bench_support::FileOfDatabase;
  const bool range = which == 3;
  bench_support::RawRead(bench, which == 1 ? FileOfDatabase::kData : FileOfDatabase::kIndex,
                         range ? 1000 : 0, range ? 5000 : kRecords);
}

bool RunGet(bench_support::BenchDatabase& bench, int which) {
  session::ItemList& list = *bench.list;
  switch (which) {
    case 0:
      return retrieval::KeyScan(bench.db, list, "GAR");
    case 1:
      return retrieval::TopicScan(bench.db, list, "INV");
    case 2:
      return retrieval::DateRangeScan(bench.db, list, {"01", "01", "1995"}, {"31", "12", "1995"});
    default:
      return retrieval::RecordRangeFetch(bench.db, list, "1001", "5000");
  }
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Get(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  bench_support::FullDatabase bench("quilldex_get_bench", Compose);
  if (!bench.ok) state.SkipWithError("the Database could not be made");
  const Texts texts = TextsOf();
  const int expected = FloorLoop(texts, which);
  double floor = 0, get = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(FloorLoop(texts, which));
    RawRead(bench, which);
    floor += Seconds(start);
    start = Clock::now();
    const bool found = RunGet(bench, which);
    const double seconds = Seconds(start);
    get += seconds;
    state.SetIterationTime(seconds);
    if (!found || bench.list->count != expected) state.SkipWithError("the Get missed records");
  }
  state.counters["found"] = benchmark::Counter(expected);
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? get / floor : 0);
}
BENCHMARK(BM_Get)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
