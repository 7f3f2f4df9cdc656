/*
 * Turns records into the text of a listing, appended as finished bytes to one growing buffer
 * inside ListingText. Small helpers each write one part of a record (date, key and topic, notes,
 * joins, supplements, program), and AppendRecord calls them in that fixed order before closing the
 * block with a numbered rule. The style held by the buffer decides whether an empty part leaves a
 * blank line or vanishes, as in compact form. EndLine counts each line for the current page;
 * AppendPageBreakIfFull reads that count, so it has to run before a record is appended, not after.
 */
#include "output/listing_text.h"

#include <algorithm>
#include <array>

namespace output {
namespace {

// The column ranges count from 1 and leave out the margin, so the PadTo(25) and PadTo(50) calls
// below must agree with them: text after PadTo(50) starts in column 51.
constexpr std::string_view kLegend[] = {
    "",
    "LISTING FORMAT -",
    "",
    "*--Date--*            (1-10)",
    "*--Key----------------(1-48)-------------------*  *--Topic--(51-70)--*",
    "",
    "*--NoteLine1----------(1-62)---------------------------------*",
    "*--NoteLine2----------(1-62)---------------------------------*",
    "*--NoteLine3----------(1-62)---------------------------------*",
    "*--NoteLine4----------(1-62)---------------------------------*",
    "SEE:    *---*, *---*, *---*, *---*, *---*, *---*, *---*, *---* (Joins)",
    "*--Supp1--(1-20)---*     *--Supp2--(26-45)--*     *--Supp3--(51-70)--*",
    "PGM:   *--Program-------------------(8-47)----*",
    "ARG:  \"*--Parameters----------------(8-57)--------------*\"",
    "",
};

const std::string kRule70(70, '_');

// The view points into the record's own characters, so it holds only as long as the record does.
template <std::size_t N>
std::string_view View(const store::Text<N>& text) {
  return {reinterpret_cast<const char*>(text.chars.data()), text.size()};
}

// The decimal digits of value (at least 0) into out, the last at out[15]; gives how many.
std::size_t Digits(int value, char (&out)[16]) {
  std::size_t n = 0;
  // The do loop gives 0 its one digit. Digits fill from the end: 305 lands in out[13] to out[15]
  // and returns 3, so callers start reading at digits + 16 - 3.
  do {
    out[15 - n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  return n;
}

// value with zeros in front up to width characters; a minus sign stays in front.
void AppendZeroPadded(ListingText& text, int value, std::size_t width) {
  char digits[16];
  const std::size_t count = Digits(value < 0 ? -value : value, digits);
  if (value < 0) {
    text.Append('-');
    // The sign uses up one place of the width: -5 in width 4 becomes "-005".
    --width;
  }
  for (std::size_t n = count; n < width; ++n) text.Append('0');
  text.Append(std::string_view(digits + 16 - count, count));
}

// value (at least 0) with blanks in front up to width characters.
void AppendRightAligned(ListingText& text, int value, std::size_t width) {
  char digits[16];
  const std::size_t count = Digits(value, digits);
  // A number wider than the width is written whole, never cut.
  for (std::size_t n = count; n < width; ++n) text.Append(' ');
  text.Append(std::string_view(digits + 16 - count, count));
}

void AppendDate(ListingText& text, const store::IndexEntry& index) {
  const ListingStyle& style = text.style();
  // A date counts as missing only when day and month are both 0 and the year is not positive; a
  // partly filled one is still printed, with zeros for the missing parts.
  if (index.day == 0 && index.month == 0 && index.year <= 0) {
    if (!style.compact) text.EmptyLine();
    return;
  }
  const bool month_first = style.order == config::DateOrder::US;
  text.BeginLine();
  if (style.reversed) text.Append(month_first ? "[US] " : "[UK] ");
  AppendZeroPadded(text, month_first ? index.month : index.day, 2);
  text.Append('/');
  AppendZeroPadded(text, month_first ? index.day : index.month, 2);
  text.Append('/');
  AppendZeroPadded(text, index.year, 4);
  text.EndLine();
}

void AppendKeyAndTopic(ListingText& text, const store::IndexEntry& index,
                       const store::DataRecord& data) {
  if (index.key.size() == 0 && data.topic.size() == 0) {
    if (!text.style().compact) text.EmptyLine();
    return;
  }
  text.BeginLine();
  text.Append(View(index.key));
  if (data.topic.size() != 0) {
    // The two blanks guarantee a gap even where PadTo adds nothing: a 48-character key reaches 50
    // exactly, while a 10-character key gets 38 more.
    text.Append("  ");
    text.PadTo(50);
    text.Append(View(data.topic));
  }
  text.EndLine();
}

void AppendNotes(ListingText& text, const store::DataRecord& data) {
  const std::array<const store::Text<62>*, 4> notes{&data.note_line1, &data.note_line2,
                                                    &data.note_line3, &data.note_line4};
  const bool compact = text.style().compact;
  const bool any = std::any_of(notes.begin(), notes.end(), [](auto* n) { return n->size() != 0; });
  // The full form always takes five lines here. Compact form writes the leading blank line only
  // when some note has text, and drops the empty notes, so later ones move up.
  if (any || !compact) text.EmptyLine();
  for (const auto* note : notes) {
    if (note->size() != 0 || !compact) text.Line(View(*note));
  }
}

void AppendJoins(ListingText& text, const store::DataRecord& data) {
  bool first = true;
  for (const int16_t join : data.joins) {
    // Unused joins may lie between used ones. Opening the line at the first used join, and putting
    // commas only before later ones, avoids stray separators.
    if (join == store::kNone) continue;
    if (first) {
      text.BeginLine();
      text.Append("SEE:    ");
      first = false;
    } else {
      text.Append(", ");
    }
    AppendRightAligned(text, join + 1, 5);
  }
  if (!first) {
    text.EndLine();
  } else if (!text.style().compact) {
    text.EmptyLine();
  }
}

void AppendSupplements(ListingText& text, const store::DataRecord& data) {
  if (text.style().compact && data.supp1.size() == 0 && data.supp2.size() == 0 &&
      data.supp3.size() == 0) {
    return;
  }
  text.BeginLine();
  text.Append(View(data.supp1));
  text.PadTo(25);
  text.Append(View(data.supp2));
  text.PadTo(50);
  text.Append(View(data.supp3));
  text.EndLine();
}

void AppendProgram(ListingText& text, const store::DataRecord& data) {
  const bool compact = text.style().compact;
  // Without a program, compact form writes nothing, not even the parameters, which it shows only
  // on the program's line. The full form always writes two lines.
  if (data.program.size() == 0) {
    if (!compact) text.EmptyLine();
  } else {
    text.BeginLine();
    if (compact) {
      text.Append("CMD: ");
      text.Append(CompactProgramName(View(data.program)));
      text.Append("   ");
      text.Append(View(data.parameters));
    } else {
      text.Append("PGM:   ");
      text.Append(View(data.program));
    }
    text.EndLine();
  }
  if (compact) return;
  if (data.parameters.size() == 0) {
    text.EmptyLine();
    return;
  }
  text.BeginLine();
  text.Append("ARG:  \"");
  text.Append(View(data.parameters));
  text.Append('"');
  text.EndLine();
}

}  // namespace

ListingStyle StyleFromSettings(const config::Settings& settings) {
  ListingStyle style;
  style.margin = std::min<int>(settings.ListingMargin, kMaxListingMargin);
  style.compact = settings.CompactListings;
  style.order = config::EffectiveDateStyle(settings);
  style.reversed = settings.DateStyleReversed;
  return style;
}

// The clamp also catches a negative margin, and kLineRoom relies on its upper limit.
ListingText::ListingText(const ListingStyle& style)
    : style_(style), margin_(static_cast<std::size_t>(std::clamp(style.margin, 0, 60)), ' ') {}

void ListingText::EndLine() {
  // The margin counts towards the limit but CR LF does not: with a margin of 4, at most 251
  // characters of text remain.
  if (size_ - line_start_ > kMaxListingLine) size_ = line_start_ + kMaxListingLine;
  Put("\r\n", 2);
  ++page_lines_;
}

void ListingText::Grow(std::size_t at_least) {
  std::size_t capacity = capacity_ == 0 ? 64 * 1024 : capacity_;
  while (capacity < at_least) capacity *= 2;
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  // On the first call there is no old buffer to copy from. Only the bytes in use are carried over;
  // the rest of the new block stays uninitialised.
  if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  capacity_ = capacity;
}

void ListingText::FormFeedLine() {
  Line("\f");
  // The reset must follow Line, which counts the form-feed line itself; the other way round, each
  // page would start at 1.
  page_lines_ = 0;
}

void AppendHeader(ListingText& text, const ListingFacts& facts) {
  text.EmptyLine();
  std::string line = "QuillDex Personal Database v";
  line += kListingVersion;
  text.Line(line);
  line = "Database ";
  line += facts.dbas_name;
  text.Line(line);
  text.Line(kRule70);
  text.EmptyLine();
  line = "This ";
  // The words bring their own blanks, so the line reads "This  FULL  listing" with double spaces.
  line += facts.kind == ListingKind::kFull ? " FULL " : " ITEM ";
  line += " listing of [ ";
  line += facts.name;
  line += " ] created at ";
  line += facts.time;
  line += " on ";
  line += facts.date;
  text.Line(line);
  if (facts.use == ListingUse::kFile) {
    text.EmptyLine();
    text.Line("If Viewing use PgDn, PgUp, and arrow keys to navigate in file, and Esc");
    text.Line("If the listing disappears, try left arrow key, then PgUp and Home keys");
  }
  text.Line(kRule70);
  if (!text.style().compact) {
    for (std::string_view legend : kLegend) text.Line(legend);
    text.Line(kRule70);
  }
  text.FormFeedLine();
}

void AppendPageBreakIfFull(ListingText& text) {
  // Checking only between records keeps a block whole, so a page may exceed the limit. Live
  // records in full form take 12 lines: four make 48, the fifth makes 60, and the break comes
  // before the sixth.
  if (text.page_lines() > kPageLines) text.FormFeedLine();
}

void AppendRecord(ListingText& text, int slot, const store::IndexEntry& index,
                  const store::DataRecord& data) {
  // A record that is not live gets just the rule below, which is 50 + 7 + 13 = 70 characters wide,
  // like the header's rules.
  if (index.status == store::kStatusLive) {
    AppendDate(text, index);
    AppendKeyAndTopic(text, index, data);
    AppendNotes(text, data);
    AppendJoins(text, data);
    AppendSupplements(text, data);
    AppendProgram(text, data);
  }
  static const std::string kRule50(50, '_'), kRule13(13, '_');
  text.BeginLine();
  text.Append(kRule50);
  text.Append('[');
  AppendRightAligned(text, slot + 1, 5);
  text.Append(']');
  text.Append(kRule13);
  text.EndLine();
}

void AppendTrailer(ListingText& text) {
  text.FormFeedLine();
  text.Line("\x1a");
}

std::string_view CompactProgramName(std::string_view program) {
  const std::size_t slash = program.rfind('\\');
  // The directory goes first so that a dot in its name is not taken for the extension's.
  // "C:\TOOLS\EDITOR.COMX" becomes "EDITOR.COMX", then "EDITOR.COM"; the final cut to 12 matters
  // for long names.
  if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
  const std::size_t dot = program.find('.');
  if (dot != std::string_view::npos && program.size() > dot + 4) {
    program = program.substr(0, dot + 4);
  }
  return program.substr(0, 12);
}

}  // namespace output
