#include "retrieval/list_sort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory_resource>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_scan.h"
#include "store/sort_keys.h"

namespace retrieval {
namespace {

constexpr int kProgressStep = 100;

// A short list reads its entries one by one; a long one in the index scan's blocks, which
// costs one read of the IndexFile whatever the order of the list.
constexpr int kScanFrom = store::kIndexScanBlock;

// The upper-cased sort texts of the items, side by side in one block, with their first 16
// bytes as two big-endian numbers (zero-filled) so that most comparisons are two integer
// comparisons. Equal leading numbers fall back to the whole texts, which also tells a text
// from the same text with zero bytes added.
class SortTexts {
 public:
  static constexpr std::size_t kWidth = 64;  // a sort text has at most 62 characters

  explicit SortTexts(int count) {
    leads_.reserve(static_cast<std::size_t>(count));
    lengths_.reserve(static_cast<std::size_t>(count));
    chars_.reserve(static_cast<std::size_t>(count) * kWidth);
  }
  void Add(const store::IndexEntry& entry, char kind) {
    std::string& text = scratch_;
    text.clear();
    store::AppendUpperSortText(entry, kind, text);
    const std::size_t n = std::min(text.size(), kWidth);
    std::array<unsigned char, 16> lead{};
    std::copy_n(text.begin(), std::min<std::size_t>(n, 16), lead.begin());
    leads_.push_back({BigEndian(lead.data()), BigEndian(lead.data() + 8)});
    lengths_.push_back(static_cast<uint8_t>(n));
    const std::size_t at = chars_.size();
    chars_.resize(at + kWidth);
    std::copy_n(text.begin(), n, chars_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // An item as the placing pass holds it: its position with its leading numbers beside it,
  // so that a comparison decided by them looks at nothing else.
  struct Item {
    uint64_t high, low;
    int index;
  };
  Item ItemAt(int i) const {
    const Lead& l = leads_[static_cast<std::size_t>(i)];
    return {l.high, l.low, i};
  }
  bool Less(const Item& x, const Item& y) const {
    if (x.high != y.high) return x.high < y.high;
    if (x.low != y.low) return x.low < y.low;
    return store::CompareUpperSortTexts(Text(x.index), Text(y.index)) < 0;
  }

 private:
  struct Lead {
    uint64_t high, low;
  };
  static uint64_t BigEndian(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
  }
  std::string_view Text(int i) const {
    return {chars_.data() + static_cast<std::size_t>(i) * kWidth,
            lengths_[static_cast<std::size_t>(i)]};
  }
  std::vector<Lead> leads_;
  std::vector<uint8_t> lengths_;
  std::string chars_;
  std::string scratch_;
};

// Pass 1: the sort text of every item, in list order. False when stopped or failed (end says
// which).
bool ReadTexts(store::Database& db, const session::ItemList& list, char kind,
               SortProgress& progress, SortTexts& texts, ListSortEnd& end) {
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
  store::IndexEntry entry;
  for (int i = 1; i <= count; ++i) {
    const int slot = list.Entry(i);
    const store::IndexEntry* read = &entry;
    if (by_slot.empty()) {
      if (!store::ReadIndexEntry(db, slot, entry)) {
        end = ListSortEnd::kFailed;
        return false;
      }
    } else {
      read = &by_slot[static_cast<std::size_t>(slot)];
    }
    texts.Add(*read, kind);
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
  SortTexts texts(count);
  ListSortEnd end = ListSortEnd::kSorted;
  if (!ReadTexts(db, list, kind, progress, texts, end)) return end;

  progress.ShowPass(2);
  // A multiset puts an element after the elements equal to it: the place the bisection finds.
  using Item = SortTexts::Item;
  auto less = [&texts](const Item& a, const Item& b) { return texts.Less(a, b); };
  // The nodes come from one block that goes at once when the sort ends.
  std::pmr::monotonic_buffer_resource nodes(static_cast<std::size_t>(count) * 64 + 64);
  std::pmr::multiset<Item, decltype(less)> placed(less, &nodes);
  for (int n = 0; n < count; ++n) {
    placed.insert(texts.ItemAt(n));
    // The first item is placed without a comparison; the count is of the insertions after it.
    if (n > 0 && n % kProgressStep == 0) {
      progress.ShowDone(n);
      if (progress.Interrupted()) return ListSortEnd::kInterrupted;
    }
  }
  std::vector<int16_t> reordered;
  reordered.reserve(static_cast<std::size_t>(count));
  for (const Item& item : placed) {
    reordered.push_back(list.entries[static_cast<std::size_t>(item.index)]);
  }
  std::copy(reordered.begin(), reordered.end(), list.entries.begin());
  return ListSortEnd::kSorted;
}

}  // namespace retrieval
