/*
 * Builds whole Databases in memory and converts them to and from the bytes of their three files.
 * The two image makers fill index entry and data record s as a pair, sort the slot numbers into
 * live and deleted, and hand both lists to Link, which runs after the dates are set because it
 * picks chains by them. Encode and Decode work on bytes alone; WriteImage and ReadFiles add the
 * disk.
 */
#include "random_database.h"

#include <algorithm>
#include <random>
#include <span>

#include "store/day_of_year.h"
#include "store/values.h"
#include "tests/support/temp_files.h"

namespace tools_test {
namespace {

template <std::size_t N>
void RandomText(std::mt19937& random, store::Text<N>& text, std::size_t max_length) {
  // Bounded by N as well, so a caller's maximum above the text's own size does no harm.
  std::uniform_int_distribution<int> length(0, static_cast<int>(std::min(max_length, N)));
  std::uniform_int_distribution<int> byte(0, 255);
  text.length = static_cast<uint8_t>(length(random));
  for (auto& c : text.chars) c = static_cast<uint8_t>(byte(random));  // junk past the length too
}

// Runs after the slot has been filled: only the first key byte is overwritten, so the rest of the
// old key and the record's texts stay behind as leftovers.
void MarkDeleted(store::IndexEntry& entry, store::DataRecord& record) {
  entry.status = store::kStatusDeleted;
  entry.key.length = 1;
  entry.key.chars[0] = 0xFF;
  entry.day = 255;
  entry.month = 255;
  entry.year = store::kNone;
  record.status = store::kStatusDeleted;
}

// Chains from the live slots in `joining` order; the free list from the deleted slots in
// `deleting` order (the last deleted first).
void Link(Image& image, const std::vector<int>& joining, const std::vector<int>& deleting) {
  auto& table = image.lookup;
  table.chain_head.fill(store::kNone);
  table.chain_tail.fill(store::kNone);
  for (int s : joining) {
    // The year plays no part: 5 March 1990 and 5 March 1995 share a chain.
    const int d = store::ChainOfDate(image.index[s].month, image.index[s].day);
    // Each slot is appended at the tail. Slots 4, 2, 7 of one date give head 4, links 4 to 2 to 7,
    // and tail 7.
    const int16_t tail = table.chain_tail[d];
    image.data[s].prev = tail;
    image.data[s].next = store::kNone;
    if (tail == store::kNone) {
      table.chain_head[d] = static_cast<int16_t>(s);
    } else {
      image.data[tail].next = static_cast<int16_t>(s);
    }
    table.chain_tail[d] = static_cast<int16_t>(s);
  }
  table.free_head = store::kNone;
  // Each slot is pushed on the front: deleting 3, 8, 5 gives 5, then 8, then 3, then kNone. Only
  // next is used; prev keeps what it held.
  for (int s : deleting) {
    image.data[s].next = table.free_head;
    table.free_head = static_cast<int16_t>(s);
  }
  // An empty free list is counted as kNone, not 0.
  table.free_count = deleting.empty() ? store::kNone : static_cast<int16_t>(deleting.size());
  table.in_use = store::kNone;
  table.reserved.fill(store::kNone);
}

}  // namespace

// All draws come from one generator in a fixed order, so adding or moving one changes everything
// after it for the same seed.
Image RandomImage(uint32_t seed, const RandomShape& shape) {
  std::mt19937 random(seed);
  Image image;
  const int n = shape.slots;
  image.index.resize(n);
  image.data.resize(n);
  // A shuffled 1 to n: add orders are unique but do not follow the slot order.
  std::vector<int32_t> orders(n);
  for (int i = 0; i < n; ++i) orders[i] = i + 1;
  std::shuffle(orders.begin(), orders.end(), random);
  // Few keys and dates, so that equal sort texts are common; keys differ in case too.
  static const char* kKeys[] = {"apple", "Apple",    "APPLE",     "b",  "A",      "a",
                                "",      "pear\x01", "\x82t\xe9", "zz", "Zz top", "12"};
  struct Date {
    int day, month;
  };
  // Day first, then month. The year is drawn apart, so 29 February can fall in 1991.
  static const Date kDates[] = {{0, 0}, {5, 3}, {12, 3}, {29, 2}, {31, 12}, {1, 1}};
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<int> live, deleted;
  for (int s = 0; s < n; ++s) {
    store::IndexEntry& e = image.index[s];
    store::DataRecord& r = image.data[s];
    e.status = r.status = store::kStatusLive;
    e.add_order = orders[s];
    const Date date = kDates[random() % std::size(kDates)];
    e.day = static_cast<uint8_t>(date.day);
    e.month = static_cast<uint8_t>(date.month);
    // Year 0 about one time in three, otherwise 1990 to 1997.
    e.year = static_cast<int16_t>(random() % 3 == 0 ? 0 : 1990 + random() % 8);
    if (random() % 2 == 0) {
      e.key.Set(kKeys[random() % std::size(kKeys)]);
    } else {
      RandomText(random, e.key, 48);
    }
    RandomText(random, r.topic, 20);
    RandomText(random, r.supp1, 20);
    RandomText(random, r.note_line1, 62);
    RandomText(random, r.note_line4, 62);
    RandomText(random, r.program, 40);
    RandomText(random, r.parameters, 50);
    for (auto& b : r.reserved) b = static_cast<uint8_t>(random());
    // Values above 32767 wrap to negative ones: 39999 becomes -25537. A deleted slot keeps this
    // junk.
    r.prev = static_cast<int16_t>(random() % 40000);  // overwritten for live slots by Link
    // The draw is 0 to 99, so a share of 0 deletes nothing and 100 deletes every slot.
    if (percent(random) < shape.deleted_percent) {
      MarkDeleted(e, r);
      deleted.push_back(s);
    } else {
      live.push_back(s);
    }
  }
  // Joins between live slots, mutual, at most eight, never twice.
  for (int attempt = 0; attempt < shape.joins && live.size() > 1; ++attempt) {
    // A rejected pair still uses up its attempt, so the image may have fewer joins than the shape
    // asks for.
    const int a = live[random() % live.size()];
    const int b = live[random() % live.size()];
    auto& ja = image.data[a].joins;
    auto& jb = image.data[b].joins;
    // Looking in one list is enough, because joins are entered on both sides.
    if (a == b || std::find(ja.begin(), ja.end(), b) != ja.end()) continue;
    // Both places are found before either is written, so a full list on one side leaves no
    // one-sided join.
    auto fa = std::find(ja.begin(), ja.end(), store::kNone);
    auto fb = std::find(jb.begin(), jb.end(), store::kNone);
    if (fa == ja.end() || fb == jb.end()) continue;
    *fa = static_cast<int16_t>(b);
    *fb = static_cast<int16_t>(a);
  }
  std::vector<int> joining = live;
  // Makes the order within a chain independent of the slot numbers.
  std::shuffle(joining.begin(), joining.end(), random);
  std::shuffle(deleted.begin(), deleted.end(), random);
  Link(image, joining, deleted);
  image.lookup.creator_version = store::kCreatorVersion;
  // Above every add order given out, which end at n.
  image.lookup.add_counter = n + 7;
  return image;
}

// Nothing random: for true, false, true, slots 0 and 2 are live as KEY0 and KEY2, and slot 1 is
// the whole free list.
Image SimpleImage(const std::vector<bool>& live) {
  Image image;
  const int n = static_cast<int>(live.size());
  image.index.resize(n);
  image.data.resize(n);
  std::vector<int> joining, deleting;
  for (int s = 0; s < n; ++s) {
    store::IndexEntry& e = image.index[s];
    store::DataRecord& r = image.data[s];
    e.status = r.status = store::kStatusLive;
    e.add_order = s + 1;
    // Days 1 to 3 in turn, so slots 0 and 3 fall on the same date and share a chain.
    e.day = static_cast<uint8_t>(1 + s % 3);
    e.month = 3;
    e.year = 1995;
    std::string key = "KEY";
    key += std::to_string(s);
    e.key.Set(key);
    r.topic.Set("TOPIC");
    if (live[s]) {
      joining.push_back(s);
    } else {
      MarkDeleted(e, r);
      deleting.push_back(s);
    }
  }
  Link(image, joining, deleting);
  image.lookup.creator_version = store::kCreatorVersion;
  image.lookup.add_counter = n;
  return image;
}

Files Encode(const Image& image) {
  Files files;
  // The encoders write in place, so each string gets its full size first.
  files.lookup.resize(store::kLookupBytes);
  store::EncodeLookupTable(
      image.lookup, std::span<uint8_t, store::kLookupBytes>(
                        reinterpret_cast<uint8_t*>(files.lookup.data()), store::kLookupBytes));
  files.index.resize(image.index.size() * store::kIndexEntryBytes);
  for (std::size_t i = 0; i < image.index.size(); ++i) {
    store::EncodeIndexEntry(image.index[i], std::span<uint8_t, store::kIndexEntryBytes>(
                                                reinterpret_cast<uint8_t*>(files.index.data()) +
                                                    i * store::kIndexEntryBytes,
                                                store::kIndexEntryBytes));
  }
  files.data.resize(image.data.size() * store::kDataRecordBytes);
  for (std::size_t i = 0; i < image.data.size(); ++i) {
    store::EncodeDataRecord(image.data[i], std::span<uint8_t, store::kDataRecordBytes>(
                                               reinterpret_cast<uint8_t*>(files.data.data()) +
                                                   i * store::kDataRecordBytes,
                                               store::kDataRecordBytes));
  }
  return files;
}

Image Decode(const Files& files) {
  Image image;
  const auto* lookup = reinterpret_cast<const uint8_t*>(files.lookup.data());
  // A lookup file that is too short leaves the table as a new Image has it.
  if (files.lookup.size() >= store::kLookupBytes) {
    image.lookup = store::DecodeLookupTable(
        std::span<const uint8_t, store::kLookupBytes>(lookup, store::kLookupBytes));
  }
  const auto* index = reinterpret_cast<const uint8_t*>(files.index.data());
  // Whole entries only: a cut-off one at the end is dropped, so index and data may come out with
  // different counts.
  for (std::size_t at = 0; at + store::kIndexEntryBytes <= files.index.size();
       at += store::kIndexEntryBytes) {
    image.index.push_back(store::DecodeIndexEntry(
        std::span<const uint8_t, store::kIndexEntryBytes>(index + at, store::kIndexEntryBytes)));
  }
  const auto* data = reinterpret_cast<const uint8_t*>(files.data.data());
  for (std::size_t at = 0; at + store::kDataRecordBytes <= files.data.size();
       at += store::kDataRecordBytes) {
    image.data.push_back(store::DecodeDataRecord(
        std::span<const uint8_t, store::kDataRecordBytes>(data + at, store::kDataRecordBytes)));
  }
  return image;
}

void WriteImage(const std::filesystem::path& dir, const std::string& name, const Image& image) {
  const Files files = Encode(image);
  test_support::WriteFile(dir / (name + ".QDL"), files.lookup);
  test_support::WriteFile(dir / (name + ".QDI"), files.index);
  test_support::WriteFile(dir / (name + ".QDD"), files.data);
}

// Raw bytes, undecoded, so that tests can compare states exactly; a missing file reads as an empty
// one.
Files ReadFiles(const std::filesystem::path& dir, const std::string& name) {
  return {test_support::ReadFile(dir / (name + ".QDL")),
          test_support::ReadFile(dir / (name + ".QDI")),
          test_support::ReadFile(dir / (name + ".QDD"))};
}

}  // namespace tools_test
