// The text of a listing: the header, one block of lines per record and the trailer, built as
// the bytes of the file (margin, text, CR LF) without any file or screen, so that the listing
// writer, printing and the benchmark's floor all format the same way.
//
//   output::ListingText text(output::StyleFromSettings(settings));
//   output::AppendHeader(text, facts);
//   for each record: output::AppendPageBreakIfFull(text); output::AppendRecord(text, slot, r);
//   output::AppendTrailer(text);
//   ... text.bytes() goes to the file; text.ClearBytes() keeps the page count going.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "store/data_record.h"
#include "store/index_entry.h"

namespace output {

enum class ListingKind { kFull, kItem };  // every record in slot order, or the ItemList
enum class ListingUse { kFile, kPrint };  // the ".LST" file, or the print copy

inline constexpr int kMaxListingMargin = 60;
inline constexpr std::size_t kMaxListingLine = 255;  // characters, the margin included
inline constexpr int kPageLines = 50;                // a page breaks once more were written
inline constexpr std::string_view kListingVersion = "1.02";

struct ListingStyle {
  int margin = 4;  // 0..60 blanks in front of every line
  bool compact = true;
  config::DateOrder order = config::DateOrder::UK;  // EffectiveDateStyle
  bool reversed = false;                            // "/D" turned the order round for the run
};

ListingStyle StyleFromSettings(const config::Settings& settings);

// What the header names.
struct ListingFacts {
  std::string dbas_name;  // path and name
  std::string name;       // the name alone
  std::string time;       // NowText
  std::string date;       // TodayText
  ListingKind kind = ListingKind::kFull;
  ListingUse use = ListingUse::kFile;
};

// Lines gathered as file bytes, with the lines written on the current page counted.
class ListingText {
 public:
  explicit ListingText(const ListingStyle& style);

  // The margin, then text (the whole line cut to 255 characters), then CR LF.
  void Line(std::string_view text) {
    BeginLine();
    Append(text);
    EndLine();
  }
  void EmptyLine() { Line({}); }
  // A line built in place: BeginLine puts the margin down, Append and PadTo add its text,
  // EndLine cuts it to 255 characters and ends it. The pieces are small and many (a FULL
  // listing of 32,000 records is some 400,000 lines), so they are copied into a buffer of
  // our own that always has room for a whole line, rather than appended to a string one
  // call at a time.
  void BeginLine() {
    Room(kLineRoom);
    line_start_ = size_;
    Put(margin_.data(), margin_.size());
  }
  void Append(std::string_view text) {
    Room(text.size());
    Put(text.data(), text.size());
  }
  void Append(char c) { data_[size_++] = c; }
  // Blanks up to a length of the line's text (the margin not counted).
  void PadTo(std::size_t length) {
    const std::size_t now = size_ - line_start_ - margin_.size();
    if (now >= length) return;
    std::memset(data_.get() + size_, ' ', length - now);
    size_ += length - now;
  }
  void EndLine();
  // A line holding only a form feed; the page starts again.
  void FormFeedLine();

  const ListingStyle& style() const { return style_; }
  std::string_view bytes() const { return {data_.get(), size_}; }
  void ClearBytes() { size_ = 0; }
  int page_lines() const { return page_lines_; }
  void StartPage() { page_lines_ = 0; }

 private:
  // What may follow the last check of room without one of its own: a margin, a padding, a
  // character, CR LF (every Append of text checks again).
  static constexpr std::size_t kLineRoom = 2 * kMaxListingLine + 2 * kMaxListingMargin;
  // At least `bytes` more beyond the line room fit.
  void Room(std::size_t bytes) {
    if (size_ + bytes + kLineRoom > capacity_) Grow(size_ + bytes + kLineRoom);
  }
  void Grow(std::size_t at_least);
  void Put(const char* bytes, std::size_t n) {
    if (n == 0) return;  // an empty view may hold no pointer at all
    std::memcpy(data_.get() + size_, bytes, n);
    size_ += n;
  }

  ListingStyle style_;
  std::string margin_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
  std::size_t line_start_ = 0;
  int page_lines_ = 0;
};

// The header, ending with its form-feed line; the page count starts at 0 after it.
void AppendHeader(ListingText& text, const ListingFacts& facts);
// A form-feed line when more than 50 lines stand on the current page.
void AppendPageBreakIfFull(ListingText& text);
// One record's block: its lines when live, and always its rule with RecordNumber slot + 1.
void AppendRecord(ListingText& text, int slot, const store::IndexEntry& index,
                  const store::DataRecord& data);
// A form-feed line and the end-of-file mark.
void AppendTrailer(ListingText& text);

// The program's file name as a compact listing shows it: no directory, at most three
// characters after the first dot, at most 12 in all (a part of program).
std::string_view CompactProgramName(std::string_view program);

}  // namespace output
