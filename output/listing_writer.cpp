#include "output/listing_writer.h"

#include "config/clock_text.h"
#include "output/buffered_writer.h"
#include "store/record_scan.h"

namespace output {
namespace {

// Formatted text goes to the writer in pieces of about this size, so that the formatting
// buffer stays small and warm while the writer gathers its 65,000-byte blocks.
constexpr std::size_t kHandOverBytes = 16 * 1024;

class Listing {
 public:
  Listing(session::Session& s, ListingKind kind, ListingUse use, ListingProgress& progress)
      : s_(s), kind_(kind), use_(use), progress_(progress), text_(StyleFromSettings(s.settings)) {}

  ListingResult Run();

 private:
  int op(int list_op, int copy_op) const { return use_ == ListingUse::kFile ? list_op : copy_op; }
  // Hands the formatted text to the writer; false after a failed write (reported).
  bool HandOver();
  // After each record: the count, the progress, a look for a key; false to stop.
  bool Counted();
  bool FullRecords();
  bool ItemRecords();
  ListingResult Failed();

  session::Session& s_;
  ListingKind kind_;
  ListingUse use_;
  ListingProgress& progress_;
  ListingText text_;
  BufferedWriter writer_;
  uint64_t handed_over_ = 0;
  ListingResult result_;
};

bool Listing::HandOver() {
  const dos::Error error = writer_.Write(text_.bytes());
  handed_over_ += text_.bytes().size();
  text_.ClearBytes();
  if (error == dos::kOk) return true;
  ReportListingFailure(s_, op(listing_op::kWriteList, listing_op::kWriteCopy), error);
  return false;
}

bool Listing::Counted() {
  ++result_.records;
  if (result_.records % kListingProgressEvery == 0) {
    progress_.ShowDone(result_.records);
    if (progress_.Interrupted()) {
      result_.end = ListingEnd::kInterrupted;
      return false;
    }
  }
  return text_.bytes().size() < kHandOverBytes || HandOver();
}

// Two scans side by side, each reading its own file in large blocks: the IndexEntries and the
// DataRecords of the same slots, rather than a seek and two reads per record.
bool Listing::FullRecords() {
  store::RecordScan index(s_.db, store::ScanParts::kIndex);
  store::RecordScan data(s_.db, store::ScanParts::kData);
  while (index.Next() && data.Next()) {
    if (index.index().status == store::kStatusDeleted) continue;
    AppendPageBreakIfFull(text_);
    AppendRecord(text_, index.slot(), index.index(), data.data());
    if (!Counted()) return result_.end == ListingEnd::kInterrupted;
  }
  return index.end() != store::ScanEnd::kFailed && data.end() != store::ScanEnd::kFailed;
}

bool Listing::ItemRecords() {
  const session::ItemList& list = *s_.list;
  store::Record record;
  for (int position = 1; position <= list.count; ++position) {
    const int slot = list.Entry(position);
    // A stale entry that names no stored slot has nothing to show, not even a rule.
    if (!store::IsStoredSlot(s_.db, slot)) continue;
    if (!store::ReadRecord(s_.db, slot, record)) return false;
    AppendPageBreakIfFull(text_);
    AppendRecord(text_, slot, record.index, record.data);
    if (!Counted()) return result_.end == ListingEnd::kInterrupted;
  }
  return true;
}

ListingResult Listing::Failed() {
  writer_.Abandon();
  result_.end = ListingEnd::kFailed;
  return result_;
}

ListingResult Listing::Run() {
  const dos::Error created = writer_.Create(s_.dos, ListingFileName(s_, use_));
  if (created != dos::kOk) {
    ReportListingFailure(s_, op(listing_op::kOpenList, listing_op::kOpenCopy), created);
    result_.end = ListingEnd::kFailed;
    return result_;
  }
  AppendHeader(text_, FactsNow(s_, kind_, use_));
  text_.StartPage();
  const bool read = kind_ == ListingKind::kFull ? FullRecords() : ItemRecords();
  // A failed write was reported already; a failed read by the store.
  if (!read || writer_.error() != dos::kOk) return Failed();
  AppendTrailer(text_);
  if (!HandOver()) return Failed();
  if (const dos::Error finished = writer_.Finish(); finished != dos::kOk) {
    // Finish writes the rest and closes: tell the two apart by what reached the file.
    const bool all_written = writer_.bytes_written() == handed_over_;
    ReportListingFailure(s_,
                         all_written ? op(listing_op::kCloseList, listing_op::kCloseCopy)
                                     : op(listing_op::kWriteList, listing_op::kWriteCopy),
                         finished);
    result_.end = ListingEnd::kFailed;
  }
  return result_;
}

}  // namespace

std::string ListingFileName(const session::Session& s, ListingUse use) {
  return store::DatabaseFile(s.db, use == ListingUse::kFile ? ".LST" : ".QD$");
}

int ListingTotal(const session::Session& s, ListingKind kind) {
  return kind == ListingKind::kFull ? store::LiveCount(s.db) : s.list->count;
}

ListingFacts FactsNow(const session::Session& s, ListingKind kind, ListingUse use) {
  ListingFacts facts;
  facts.dbas_name = s.db.directory + s.db.name;
  facts.name = s.db.name;
  facts.time = config::NowText(s.dos);
  facts.date = config::TodayText(s.dos, s.settings);
  facts.kind = kind;
  facts.use = use;
  return facts;
}

ListingResult WriteListing(session::Session& s, ListingKind kind, ListingUse use,
                           ListingProgress& progress) {
  return Listing(s, kind, use, progress).Run();
}

void ReportListingFailure(session::Session& s, int operation, dos::Error error) {
  if (s.shell) {
    s.shell->FileError(operation, error);
  } else if (s.db.reporter) {
    s.db.reporter->FileError(operation, error);
  }
}

}  // namespace output
