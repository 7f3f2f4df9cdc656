// Keyword search over 32,000 records filled with words drawn from a 20,000-word vocabulary by
// a Zipf-like law, beside two floors measured in the same run: the same question asked of the
// same texts in memory, and the raw read of the files the search reads (the machine is shared,
// so only the ratios are worth comparing between runs).
//
//   BM_Search/0   "KEY LINE ONLY", one keyword
//   BM_Search/1   "TOPIC" FIELD, one keyword
//   BM_Search/2   "ENTIRE RECORD", one keyword
//   BM_Search/3   "ENTIRE RECORD", eight keywords
//   BM_SearchList "SEARCH CURRENT LIST ONLY", "ENTIRE RECORD", one keyword, over a list of
//                 every record; beside its floors it also runs the same search over the entire
//                 Database (x_database: the per-record cost of the list scope over that of
//                 the block scan)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "bench/support/corpus.h"
#include "retrieval/keyword_search.h"
#include "session/item_list.h"
#include "store/database.h"

namespace {

using bench_support::Corpus;
using bench_support::FullDatabase;
using retrieval::SearchFields;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 32000;
struct Fixture {
  Corpus corpus;
  std::vector<store::Record> records;  // the same texts in memory
  std::unique_ptr<FullDatabase> bench;
  Fixture() {
    bench = std::make_unique<FullDatabase>("quilldex_search_bench", [&](int, store::Record& r) {
      corpus.Compose(r);
      records.push_back(r);
    });
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double RawReadSeconds(FullDatabase& bench, bool index, bool data) {
  using bench_support::FileOfDatabase;
  const auto start = Clock::now();
  if (index) bench_support::RawRead(bench, FileOfDatabase::kIndex, 0, kRecords);
  if (data) bench_support::RawRead(bench, FileOfDatabase::kData, 0, kRecords);
  return Seconds(start);
}

double MemorySeconds(const std::vector<store::Record>& records, const retrieval::SearchQuery& q,
                     int& found) {
  const auto start = Clock::now();
  const retrieval::WordMatcher matcher(q.keywords, true);
  std::vector<int16_t> slots;
  for (std::size_t slot = 0; slot < records.size(); ++slot) {
    if (retrieval::RecordMatches(matcher, q.fields, records[slot].index, records[slot].data)) {
      slots.push_back(static_cast<int16_t>(slot));
    }
  }
  found = static_cast<int>(slots.size());
  return Seconds(start);
}

void BM_Search(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.bench->ok) {
    state.SkipWithError("the Database could not be made");
    return;
  }
  retrieval::SearchQuery q;
  const int which = static_cast<int>(state.range(0));
  q.fields = which == 0   ? SearchFields::kKey
             : which == 1 ? SearchFields::kTopic
                          : SearchFields::kEntireRecord;
  // Words of middling frequency, so that most records are read to their end.
  const int keywords = which == 3 ? 8 : 1;
  for (int k = 0; k < keywords; ++k) {
    q.keywords.push_back(retrieval::KeywordFromField(f.corpus.words[500 + 700 * k]));
  }
  const bool reads_index = q.fields != SearchFields::kTopic;
  const bool reads_data = q.fields != SearchFields::kKey;
  double memory = 0, raw = 0, search = 0;
  int found = 0, model_found = 0;
  for (auto _ : state) {
    memory += MemorySeconds(f.records, q, model_found);
    raw += RawReadSeconds(*f.bench, reads_index, reads_data);
    const auto start = Clock::now();
    retrieval::KeywordSearch(f.bench->db, *f.bench->list, q, true);
    const double seconds = Seconds(start);
    search += seconds;
    state.SetIterationTime(seconds);
    found = f.bench->list->count;
  }
  if (found != model_found) state.SkipWithError("the files and the memory disagree");
  const double n = static_cast<double>(state.iterations());
  state.counters["found"] = found;
  state.counters["memory_ms"] = memory * 1000 / n;
  state.counters["raw_read_ms"] = raw * 1000 / n;
  state.counters["x_memory"] = memory > 0 ? search / memory : 0;
  state.counters["x_raw_read"] = raw > 0 ? search / raw : 0;
}
BENCHMARK(BM_Search)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every record on the list, in slot order, current 1.
void ListEveryRecord(session::ItemList& list) {
  list.count = 0;
  for (int slot = 0; slot < kRecords; ++slot) list.Append(static_cast<int16_t>(slot));
  list.current = 1;
}

void BM_SearchList(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.bench->ok) {
    state.SkipWithError("the Database could not be made");
    return;
  }
  retrieval::SearchQuery q;
  q.scope = retrieval::SearchScope::kCurrentList;
  q.fields = SearchFields::kEntireRecord;
  q.keywords.push_back(retrieval::KeywordFromField(f.corpus.words[500]));
  retrieval::SearchQuery whole = q;
  whole.scope = retrieval::SearchScope::kEntireDatabase;
  double memory = 0, raw = 0, search = 0, database = 0;
  int found = 0, model_found = 0, database_found = 0;
  session::ItemList& list = *f.bench->list;
  for (auto _ : state) {
    memory += MemorySeconds(f.records, q, model_found);
    raw += RawReadSeconds(*f.bench, true, true);
    ListEveryRecord(list);
    auto start = Clock::now();
    retrieval::KeywordSearch(f.bench->db, list, q, true);
    const double seconds = Seconds(start);
    search += seconds;
    state.SetIterationTime(seconds);
    found = list.count;
    start = Clock::now();
    retrieval::KeywordSearch(f.bench->db, list, whole, true);
    database += Seconds(start);
    database_found = list.count;
  }
  if (found != model_found || found != database_found) {
    state.SkipWithError("the list, the Database and the memory disagree");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["found"] = found;
  state.counters["memory_ms"] = memory * 1000 / n;
  state.counters["raw_read_ms"] = raw * 1000 / n;
  state.counters["database_ms"] = database * 1000 / n;
  state.counters["x_memory"] = memory > 0 ? search / memory : 0;
  state.counters["x_raw_read"] = raw > 0 ? search / raw : 0;
  state.counters["x_database"] = database > 0 ? search / database : 0;
}
BENCHMARK(BM_SearchList)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
