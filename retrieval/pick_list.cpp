#include "retrieval/pick_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "retrieval/keyword_search.h"
#include "store/record_scan.h"
#include "store/values.h"

namespace retrieval {
namespace {

// A word as the set keeps it: its 16 characters (zeros after the word) as two big-endian
// numbers, and its length. Comparing the numbers and then the lengths is the file's order (a
// word that is a prefix of another pads with zeros, which no byte is below), and equality is
// two integer comparisons.
struct Word {
  uint64_t high = 0, low = 0;
  uint8_t length = 0;  // 0: an empty slot of the set
  bool operator==(const Word&) const = default;
};

Word MakeWord(std::string_view w) {
  std::array<uint8_t, kKeywordLength> chars{};
  std::memcpy(chars.data(), w.data(), std::min(w.size(), kKeywordLength));
  Word word;
  for (std::size_t i = 0; i < 8; ++i) {
    word.high = word.high << 8 | chars[i];
    word.low = word.low << 8 | chars[8 + i];
  }
  word.length = static_cast<uint8_t>(std::min(w.size(), kKeywordLength));
  return word;
}

// The word's 17-byte record: its length, then its characters and zeros.
void WriteRecord(const Word& word, uint8_t* record) {
  record[0] = word.length;
  for (int i = 0; i < 8; ++i) {
    record[1 + i] = static_cast<uint8_t>(word.high >> (56 - 8 * i));
    record[9 + i] = static_cast<uint8_t>(word.low >> (56 - 8 * i));
  }
}

bool Before(const Word& a, const Word& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return a.length < b.length;
}

// An open-addressing set of words: a compile meets each word many times and keeps it once.
// The table holds only a tag of each word's hash and its place in words_, so it stays small
// enough for the cache; the words themselves lie in the order they were first met, which puts
// the frequent ones together.
class WordSet {
 public:
  WordSet() : slots_(1u << 14) {}
  void Insert(std::string_view w) {
    const Word word = MakeWord(w);
    const uint64_t h = Hash(word);
    const uint64_t tag = h & 0xFFFFFFFF00000000ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const uint64_t slot = slots_[i];
      if (slot == 0) {
        words_.push_back(word);
        slots_[i] = tag | words_.size();
        if (words_.size() * 2 > slots_.size()) Grow();
        return;
      }
      if ((slot & 0xFFFFFFFF00000000ull) == tag && words_[(slot & 0xFFFFFFFFu) - 1] == word) return;
    }
  }
  std::vector<Word> Sorted() const {
    std::vector<Word> words = words_;
    std::sort(words.begin(), words.end(), Before);
    return words;
  }

 private:
  static uint64_t Hash(const Word& w) {
    const uint64_t h =
        (w.high * 0x9E3779B97F4A7C15ull) ^ std::rotl(w.low * 0xC2B2AE3D27D4EB4Full, 31) ^ w.length;
    return h ^ (h >> 29);
  }
  void Grow() {
    std::vector<uint64_t>(slots_.size() * 2).swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t n = 0; n < words_.size(); ++n) {
      const uint64_t h = Hash(words_[n]);
      std::size_t i = h & mask;
      while (slots_[i] != 0) i = (i + 1) & mask;
      slots_[i] = (h & 0xFFFFFFFF00000000ull) | (n + 1);
    }
  }
  std::vector<uint64_t> slots_;  // 0: empty; else the hash's high half and the place + 1
  std::vector<Word> words_;
};

template <std::size_t N>
std::string_view View(const store::Text<N>& text) {
  return {reinterpret_cast<const char*>(text.chars.data()), text.size()};
}

bool Live(uint8_t status) {
  return status != store::kStatusDeleted;
}

// The gathering: every word of every examined text into the set, the records counted as the
// scan counts them, until an interruption.
class Gatherer {
 public:
  Gatherer(bool exclude, CompileProgress* progress) : cutter_(exclude), progress_(progress) {}
  // A record whose first text is examined. False once the compile is to stop.
  bool StartRecord() {
    if (progress_ != nullptr && progress_->Interrupted()) {
      interrupted_ = true;
      return false;
    }
    if (++done_ % 100 == 0 && progress_ != nullptr) progress_->ShowDone(done_);
    return true;
  }
  void Examine(std::string_view text) {
    cutter_.ForEachWord(text, [this](std::string_view w) { words_.Insert(w); });
  }
  void ExamineData(const store::DataRecord& d, bool entire) {
    Examine(View(d.topic));
    if (!entire) return;
    for (std::string_view t :
         {View(d.supp1), View(d.supp2), View(d.supp3), View(d.note_line1), View(d.note_line2),
          View(d.note_line3), View(d.note_line4), View(d.program), View(d.parameters)}) {
      Examine(t);
    }
  }
  int done() const { return done_; }
  bool interrupted() const { return interrupted_; }
  const WordSet& words() const { return words_; }

 private:
  WordCutter cutter_;
  CompileProgress* progress_;
  WordSet words_;
  int done_ = 0;
  bool interrupted_ = false;
};

// Key or Topic alone: a record with the text empty is skipped and not counted.
bool GatherOne(store::Database& db, PickKind kind, Gatherer& g) {
  const bool key = kind == PickKind::kKey;
  store::RecordScan scan(db, key ? store::ScanParts::kIndex : store::ScanParts::kData);
  while (scan.Next()) {
    const uint8_t status = key ? scan.index().status : scan.data().status;
    if (!Live(status)) continue;
    const std::string_view text = key ? View(scan.index().key) : View(scan.data().topic);
    if (text.empty()) continue;
    if (!g.StartRecord()) return true;
    g.Examine(text);
  }
  return scan.end() != store::ScanEnd::kFailed;
}

// The Key and then the DataRecord's texts: both files read in blocks side by side; where they
// disagree in length the DataRecord is read on its own, so a short DataFile is reported as the
// seek would report it.
bool GatherRecords(store::Database& db, bool entire, Gatherer& g) {
  store::RecordScan index_scan(db, store::ScanParts::kIndex);
  store::RecordScan data_scan(db, store::ScanParts::kData);
  bool data_ended = false;
  store::DataRecord single;
  while (index_scan.Next()) {
    const int slot = index_scan.slot();
    bool data_here = false;
    if (!data_ended) {
      data_ended = !data_scan.Next();
      if (data_scan.end() == store::ScanEnd::kFailed) return false;
      data_here = !data_ended && data_scan.slot() == slot;
    }
    if (!Live(index_scan.index().status)) continue;
    if (!g.StartRecord()) return true;
    g.Examine(View(index_scan.index().key));
    const store::DataRecord* d = &single;
    if (data_here) {
      d = &data_scan.data();
    } else if (!store::ReadDataRecord(db, slot, single)) {
      return false;
    }
    g.ExamineData(*d, entire);
  }
  return index_scan.end() != store::ScanEnd::kFailed;
}

}  // namespace

std::string_view PickListExtension(PickKind kind) {
  switch (kind) {
    case PickKind::kKey:
      return ".PLK";
    case PickKind::kTopic:
      return ".PLT";
    case PickKind::kBoth:
      return ".PLB";
    case PickKind::kGlobal:
      return ".PLG";
  }
  return ".PLK";
}

std::string_view PickKindName(PickKind kind) {
  switch (kind) {
    case PickKind::kKey:
      return "Key";
    case PickKind::kTopic:
      return "Topic";
    case PickKind::kBoth:
      return "Both";
    case PickKind::kGlobal:
      return "Global";
  }
  return "Key";
}

CompileResult CompilePickList(store::Database& db, PickKind kind, bool exclude,
                              store::FailureReporter& reporter, CompileProgress* progress) {
  CompileResult result;
  dos::Machine& dos = *db.dos;
  dos::File file;
  // The file is made first, so that a directory that takes no file is known before the scan.
  if (const dos::Error e =
          file.Create(dos, store::DatabaseFile(db, PickListExtension(kind)), kPickRecordBytes);
      e != dos::kOk) {
    reporter.FileError(pick_op::kOpen, e);
    result.failed = true;
    return result;
  }
  Gatherer g(exclude, progress);
  const bool scanned = kind == PickKind::kKey || kind == PickKind::kTopic
                           ? GatherOne(db, kind, g)
                           : GatherRecords(db, kind == PickKind::kGlobal, g);
  result.done = g.done();
  result.interrupted = g.interrupted();
  if (!scanned) {
    file.Close();
    result.failed = true;
    return result;
  }
  const std::vector<Word> words = g.words().Sorted();
  std::vector<uint8_t> bytes(words.size() * kPickRecordBytes);
  for (std::size_t i = 0; i < words.size(); ++i) {
    WriteRecord(words[i], bytes.data() + i * kPickRecordBytes);
  }
  dos::Error e = dos::kOk;
  int operation = 0;
  if (!bytes.empty()) {
    e = file.Write(bytes);
    operation = pick_op::kWrite;
  }
  if (const dos::Error closed = file.Close(); e == dos::kOk && closed != dos::kOk) {
    e = closed;
    operation = pick_op::kClose;
  }
  if (e == dos::kOk && words.empty()) {
    // Nothing gathered: the tree the list was written from had no first node to read.
    e = dos::kDiskRead;
    operation = pick_op::kRead;
  }
  // This compile needs no work file; one an older run left is of no use to anyone.
  const std::string work = store::DatabaseFile(db, kPickWorkExtension);
  if (dos.Exists(work)) dos.Erase(work);
  if (e != dos::kOk) {
    reporter.FileError(operation, e);
    result.failed = true;
    return result;
  }
  result.words = static_cast<int>(words.size());
  return result;
}

dos::Error PickListReader::Open(dos::Machine& dos, std::string_view dos_path) {
  count_ = 0;
  if (const dos::Error e = file_.Open(dos, dos_path, kPickRecordBytes, dos::File::Mode::Read);
      e != dos::kOk) {
    return e;
  }
  const dos::Result<uint32_t> n = file_.SizeInRecords();
  if (!n.ok()) {
    file_.Close();
    return n.error;
  }
  count_ = static_cast<int>(std::min<uint32_t>(n.value, 1u << 30));
  return dos::kOk;
}

dos::Error PickListReader::Read(int i, std::string& word, bool* seek_failed) {
  if (seek_failed != nullptr) *seek_failed = false;
  if (const dos::Error e = file_.Seek(static_cast<uint32_t>(i)); e != dos::kOk) {
    if (seek_failed != nullptr) *seek_failed = true;
    return e;
  }
  std::array<uint8_t, kPickRecordBytes> record{};
  if (const dos::Error e = file_.Read(record); e != dos::kOk) return e;
  word = PickWordFromRecord(record);
  return dos::kOk;
}

std::string PickWordFromRecord(std::span<const uint8_t, kPickRecordBytes> record) {
  const std::size_t n = std::min<std::size_t>(record[0], kKeywordLength);
  return std::string(reinterpret_cast<const char*>(record.data() + 1), n);
}

int FindPageTop(int count, std::string_view text,
                const std::function<bool(int, std::string&)>& read) {
  if (count <= 0 || text.empty()) return -1;
  std::string word;
  int lo = 1, hi = count, last = 0;
  const auto at = [&](int n) {
    if (n == last) return true;
    last = n;
    return read(n - 1, word);
  };
  int mid = 0;
  for (;;) {
    mid = (lo + hi) / 2;
    if (!at(mid)) return -1;
    if (mid == lo) break;
    if (text < std::string_view(word)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  const auto head = [&] { return std::string_view(word).substr(0, text.size()); };
  while (head() < text && mid < count) {
    if (!at(++mid)) return -1;
  }
  if (text < head()) --mid;
  return std::clamp(mid, 1, count) - 1;
}

}  // namespace retrieval
