#include "output/listing_text.h"

#include <algorithm>
#include <array>

namespace output {
namespace {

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

// Blanks appended up to a length (none when the text is that long already).
void PadTo(std::string& line, std::size_t length) {
  if (line.size() < length) line.append(length - line.size(), ' ');
}

// value with zeros in front up to width characters; a minus sign stays in front.
void AppendZeroPadded(std::string& out, int value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::size_t room = value < 0 ? width - 1 : width;
  if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
  if (value < 0) out += '-';
  out += digits;
}

// value with blanks in front up to width characters.
void AppendRightAligned(std::string& out, int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out += digits;
}

void AppendDate(ListingText& text, const store::IndexEntry& index) {
  const ListingStyle& style = text.style();
  if (index.day == 0 && index.month == 0 && index.year <= 0) {
    if (!style.compact) text.EmptyLine();
    return;
  }
  const bool month_first = style.order == config::DateOrder::US;
  std::string line;
  if (style.reversed) line = month_first ? "[US] " : "[UK] ";
  AppendZeroPadded(line, month_first ? index.month : index.day, 2);
  line += '/';
  AppendZeroPadded(line, month_first ? index.day : index.month, 2);
  line += '/';
  AppendZeroPadded(line, index.year, 4);
  text.Line(line);
}

void AppendKeyAndTopic(ListingText& text, const store::IndexEntry& index,
                       const store::DataRecord& data) {
  if (index.key.size() == 0 && data.topic.size() == 0) {
    if (!text.style().compact) text.EmptyLine();
    return;
  }
  std::string line = index.key.Get();
  if (data.topic.size() != 0) {
    line += "  ";
    PadTo(line, 50);
    line += data.topic.Get();
  }
  text.Line(line);
}

void AppendNotes(ListingText& text, const store::DataRecord& data) {
  const std::array<const store::Text<62>*, 4> notes{&data.note_line1, &data.note_line2,
                                                    &data.note_line3, &data.note_line4};
  const bool compact = text.style().compact;
  const bool any = std::any_of(notes.begin(), notes.end(), [](auto* n) { return n->size() != 0; });
  if (any || !compact) text.EmptyLine();
  for (const auto* note : notes) {
    if (note->size() != 0) {
      text.Line(note->Get());
    } else if (!compact) {
      text.EmptyLine();
    }
  }
}

void AppendJoins(ListingText& text, const store::DataRecord& data) {
  std::string line;
  for (const int16_t join : data.joins) {
    if (join == store::kNone) continue;
    line += line.empty() ? "SEE:    " : ", ";
    AppendRightAligned(line, join + 1, 5);
  }
  if (!line.empty()) {
    text.Line(line);
  } else if (!text.style().compact) {
    text.EmptyLine();
  }
}

void AppendSupplements(ListingText& text, const store::DataRecord& data) {
  if (text.style().compact && data.supp1.size() == 0 && data.supp2.size() == 0 &&
      data.supp3.size() == 0) {
    return;
  }
  std::string line = data.supp1.Get();
  PadTo(line, 25);
  line += data.supp2.Get();
  PadTo(line, 50);
  line += data.supp3.Get();
  text.Line(line);
}

void AppendProgram(ListingText& text, const store::DataRecord& data) {
  const bool compact = text.style().compact;
  if (data.program.size() == 0) {
    if (!compact) text.EmptyLine();
  } else if (compact) {
    std::string line = "CMD: ";
    line += CompactProgramName(data.program.Get());
    line += "   ";
    line += data.parameters.Get();
    text.Line(line);
  } else {
    std::string line = "PGM:   ";
    line += data.program.Get();
    text.Line(line);
  }
  if (compact) return;
  if (data.parameters.size() == 0) {
    text.EmptyLine();
    return;
  }
  std::string line = "ARG:  \"";
  line += data.parameters.Get();
  line += '"';
  text.Line(line);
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

ListingText::ListingText(const ListingStyle& style)
    : style_(style), margin_(static_cast<std::size_t>(std::clamp(style.margin, 0, 60)), ' ') {}

void ListingText::Line(std::string_view text) {
  bytes_ += margin_;
  bytes_ += text.substr(0, kMaxListingLine - margin_.size());
  bytes_ += "\r\n";
  ++page_lines_;
}

void ListingText::FormFeedLine() {
  Line("\f");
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
  if (text.page_lines() > kPageLines) text.FormFeedLine();
}

void AppendRecord(ListingText& text, int slot, const store::IndexEntry& index,
                  const store::DataRecord& data) {
  if (index.status == store::kStatusLive) {
    AppendDate(text, index);
    AppendKeyAndTopic(text, index, data);
    AppendNotes(text, data);
    AppendJoins(text, data);
    AppendSupplements(text, data);
    AppendProgram(text, data);
  }
  std::string rule(50, '_');
  rule += '[';
  AppendRightAligned(rule, slot + 1, 5);
  rule += ']';
  rule.append(13, '_');
  text.Line(rule);
}

void AppendTrailer(ListingText& text) {
  text.FormFeedLine();
  text.Line("\x1a");
}

std::string CompactProgramName(std::string_view program) {
  const std::size_t slash = program.rfind('\\');
  if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
  const std::size_t dot = program.find('.');
  if (dot != std::string_view::npos && program.size() > dot + 4) {
    program = program.substr(0, dot + 4);
  }
  return std::string(program.substr(0, 12));
}

}  // namespace output
