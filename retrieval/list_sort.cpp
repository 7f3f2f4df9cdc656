#include "retrieval/list_sort.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "store/record_scan.h"
#include "store/sort_keys.h"

namespace retrieval {
namespace {

constexpr int kProgressStep = 100;

// A short list reads its entries one by one; a long one in the index scan's blocks, which
// costs one read of the IndexFile whatever the order of the list.
constexpr int kScanFrom = store::kIndexScanBlock;

// Pass 1: the upper-cased sort text of every item, in list order. False when stopped or
// failed (end says which).
bool ReadTexts(store::Database& db, const session::ItemList& list, char kind,
               SortProgress& progress, std::vector<std::string>& texts, ListSortEnd& end) {
  const int count = list.count;
  for (int i = 1; i <= count; ++i) {
    if (!store::IsStoredSlot(db, list.Entry(i))) {
      end = ListSortEnd::kFailed;
      return false;
    }
  }
  std::vector<store::IndexEntry> by_slot;
  if (count >= kScanFrom) {
    by_slot.resize(static_cast<std::size_t>(db.slot_count));
    store::RecordScan scan(db, store::ScanParts::kIndex, [&] { return progress.Interrupted(); });
    while (scan.Next()) by_slot[static_cast<std::size_t>(scan.slot())] = scan.index();
    if (scan.end() == store::ScanEnd::kInterrupted) {
      end = ListSortEnd::kInterrupted;
      return false;
    }
    if (scan.end() != store::ScanEnd::kDone) {
      end = ListSortEnd::kFailed;
      return false;
    }
  }
  texts.reserve(static_cast<std::size_t>(count));
  store::IndexEntry entry;
  for (int i = 1; i <= count; ++i) {
    const int slot = list.Entry(i);
    if (by_slot.empty()) {
      if (!store::ReadIndexEntry(db, slot, entry)) {
        end = ListSortEnd::kFailed;
        return false;
      }
    } else {
      entry = by_slot[static_cast<std::size_t>(slot)];
    }
    texts.push_back(store::UpperSortText(entry, kind));
    if (i % kProgressStep == 0) {
      progress.ShowDone(i);
      if (progress.Interrupted()) {
        end = ListSortEnd::kInterrupted;
        return false;
      }
    }
  }
  return true;
}

}  // namespace

ListSortEnd SortList(store::Database& db, session::ItemList& list, char kind,
                     SortProgress& progress) {
  const int count = list.count;
  progress.ShowPass(1);
  std::vector<std::string> texts;
  ListSortEnd end = ListSortEnd::kSorted;
  if (!ReadTexts(db, list, kind, progress, texts, end)) return end;

  progress.ShowPass(2);
  // A multiset puts an element after the elements equal to it: the place the bisection finds.
  auto less = [&texts](int a, int b) {
    return store::CompareUpperSortTexts(texts[static_cast<std::size_t>(a)],
                                        texts[static_cast<std::size_t>(b)]) < 0;
  };
  std::multiset<int, decltype(less)> placed(less);
  for (int n = 0; n < count; ++n) {
    placed.insert(n);
    // The first item is placed without a comparison; the count is of the insertions after it.
    if (n > 0 && n % kProgressStep == 0) {
      progress.ShowDone(n);
      if (progress.Interrupted()) return ListSortEnd::kInterrupted;
    }
  }
  std::vector<int16_t> reordered;
  reordered.reserve(static_cast<std::size_t>(count));
  for (int position : placed) reordered.push_back(list.entries[static_cast<std::size_t>(position)]);
  std::copy(reordered.begin(), reordered.end(), list.entries.begin());
  return ListSortEnd::kSorted;
}

}  // namespace retrieval
