// Writing a listing of the open Database: FULL (every record in slot order, through the
// record scan) or ITEM (every ItemList position in list order, marks ignored), to the listing
// file "DBasName.LST" or to the print copy "DBasName.QD$", through the shared buffered
// writer. A key or click stops it early; the file still gets its trailer.
//
// File failures are reported through the shell with the listing's operation numbers (the
// listing file: 9 opening, 11 writing, 10 closing; the print copy: 49, 51, 50); after one the
// listing stops and what is still buffered is dropped.
#pragma once

#include "output/listing_text.h"
#include "session/session.h"

namespace output {

// Operation numbers of the reports.
namespace listing_op {
inline constexpr int kOpenList = 9, kCloseList = 10, kWriteList = 11;
inline constexpr int kOpenCopy = 49, kCloseCopy = 50, kWriteCopy = 51, kPrintCopy = 53,
                     kEraseCopy = 54;
}  // namespace listing_op

// How a listing shows its progress and learns of a key or click.
class ListingProgress {
 public:
  virtual ~ListingProgress() = default;
  virtual void ShowDone(int records) = 0;
  // True when a key or click is waiting; it is taken away.
  virtual bool Interrupted() = 0;
};

// Progress shown nowhere and never interrupted.
class SilentProgress final : public ListingProgress {
 public:
  void ShowDone(int) override {}
  bool Interrupted() override { return false; }
};

enum class ListingEnd { kDone, kInterrupted, kFailed };

struct ListingResult {
  ListingEnd end = ListingEnd::kDone;
  int records = 0;  // record blocks written
};

// How often the progress count moves and a key or click is looked for.
inline constexpr int kListingProgressEvery = 100;

// "DBasName.LST" or "DBasName.QD$".
std::string ListingFileName(const session::Session& s, ListingUse use);
// What the progress box counts to: the live records (FULL) or the items (ITEM).
int ListingTotal(const session::Session& s, ListingKind kind);
// The header's facts for this session now.
ListingFacts FactsNow(const session::Session& s, ListingKind kind, ListingUse use);

ListingResult WriteListing(session::Session& s, ListingKind kind, ListingUse use,
                           ListingProgress& progress);

// Reports a file failure through the shell (or, without one, the Database's reporter).
void ReportListingFailure(session::Session& s, int operation, dos::Error error);

}  // namespace output
