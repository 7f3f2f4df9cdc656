// A FULL listing of 32,000 records to the listing file, beside its floor measured in the same
// run: the same text formatted from records already in memory and written to the file in one
// call (the machine is shared, so only the ratio is worth comparing between runs).
//
//   BM_FullListing/0   compact listing (the default settings)
//   BM_FullListing/1   spaced listing with the format legend
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bench/support/bench_database.h"
#include "output/listing_text.h"
#include "output/listing_writer.h"
#include "store/record_scan.h"
#include "tests/support/numbered.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 32000;

// Dates, Topics and joins follow from the slot number alone, so each build gives the same records.
// Slot 6 gets day 7, month 7, year 1986, a join to slot 5, the second note line (6 is even) and
// the program fields (6 divides by 3).
void Compose(int slot, store::Record& r) {
  r.index.key.Set(test_support::Numbered("Letter to the bank about account ", slot));
  r.index.day = static_cast<uint8_t>(1 + slot % 28);
  r.index.month = static_cast<uint8_t>(1 + slot % 12);
  r.index.year = static_cast<int16_t>(1980 + slot % 20);
  r.data.topic.Set(test_support::Numbered("Topic ", slot % 50));
  r.data.note_line1.Set("Asked for the statements of the last two years to be sent again");
  if (slot % 2 == 0) r.data.note_line2.Set("Reply expected within a month");
  r.data.supp1.Set("Supplement one");
  r.data.supp3.Set(test_support::Numbered("Ref ", slot));
  // Slot 0 has no record before it, so its first join is left as it came.
  if (slot > 0) r.data.joins[0] = static_cast<int16_t>(slot - 1);
  if (slot % 3 == 0) {
    r.data.program.Set("C:\\UTIL\\EDITOR.EXE");
    r.data.parameters.Set("LETTER.TXT");
  }
}

// Every record read once, outside the timing: the floor formats from memory.
struct InMemory {
  std::vector<int> slots;
  std::vector<store::IndexEntry> index;
  std::vector<store::DataRecord> data;
};

// Two scans, one per file part, advance in step, and the three vectors grow together, so position
// i in each belongs to the same slot. The loop ends as soon as either scan does.
InMemory ReadAll(store::Database& db) {
  InMemory all;
  store::RecordScan index(db, store::ScanParts::kIndex);
  store::RecordScan data(db, store::ScanParts::kData);
  while (index.Next() && data.Next()) {
    all.slots.push_back(index.slot());
    all.index.push_back(index.index());
    all.data.push_back(data.data());
  }
  return all;
}

// Times everything from the empty text to the closed file: header, records and trailer are built
// up in memory, then go out in a single Write. Style and facts come from the session, as they must
// for the text to match the listing's settings.
double FloorSeconds(session::Session& s, const InMemory& all) {
  const auto start = Clock::now();
  output::ListingText text(output::StyleFromSettings(s.settings));
  output::AppendHeader(text,
                       output::FactsNow(s, output::ListingKind::kFull, output::ListingUse::kFile));
  text.StartPage();
  for (std::size_t i = 0; i < all.slots.size(); ++i) {
    // Skipped before the page break check, so a deleted record cannot start a new page.
    if (all.index[i].status == store::kStatusDeleted) continue;
    output::AppendPageBreakIfFull(text);
    output::AppendRecord(text, all.slots[i], all.index[i], all.data[i]);
  }
  output::AppendTrailer(text);
  dos::File file;
  file.Create(s.dos, "D:\\FLOOR.LST", 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.bytes().data());
  file.Write(std::span<const uint8_t>(bytes, text.bytes().size()));
  file.Close();
  // The clock is read before the locals are destroyed, so freeing the large text is not part of
  // the floor.
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Hands back the time and sets records to the number listed, or to -1 when the listing did not end
// with kDone. As -1 can never equal kRecords, the caller's one comparison catches both a stopped
// listing and a short one.
double ListingSeconds(session::Session& s, int& records) {
  const auto start = Clock::now();
  output::SilentProgress quiet;
  const output::ListingResult result =
      output::WriteListing(s, output::ListingKind::kFull, output::ListingUse::kFile, quiet);
  records = result.end == output::ListingEnd::kDone ? result.records : -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FullListing(benchmark::State& state) {
  bench_support::FullDatabase full("quilldex_listing_bench", Compose);
  if (!full.ok) state.SkipWithError("the Database could not be made");
  bench_support::BorrowedSession borrowed(full);
  session::Session& s = borrowed.session;
  // Argument 0 turns compact listings on, 1 turns them off. This has to be set before the loop,
  // because the floor reads its style from the same settings.
  s.settings.CompactListings = state.range(0) == 0;
  const InMemory all = ReadAll(s.db);
  double floor = 0, listing = 0;
  for (auto _ : state) {
    floor += FloorSeconds(s, all);
    int records = 0;
    const double seconds = ListingSeconds(s, records);
    listing += seconds;
    // Only the listing's time is reported as the iteration time; the floor shows up just in the
    // counters.
    state.SetIterationTime(seconds);
    if (records != kRecords) state.SkipWithError("the listing missed records");
  }
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  // Both sums cover the same iterations, so the count cancels out: 0.6 s of listing over 0.4 s of
  // floor gives 1.5.
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? listing / floor : 0);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FullListing)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
