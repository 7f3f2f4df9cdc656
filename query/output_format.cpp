/*
 * Turns records already read from the Database into one output string. FormatRecords settles the
 * field list and then goes by format: Separated for TSV and CSV, Aligned for text columns,
 * AppendJsonObject once per record for both JSON forms. The first two take each value from
 * PlainValue as text and then make it fit the format; the JSON path appends straight to the
 * output, since numbers, null and arrays stand unquoted there. No file is read here and no state
 * is kept between calls, so the records must come with the parts their fields need.
 */
#include "query/output_format.h"

#include <algorithm>

#include "platform/input/cp437.h"

namespace query {
namespace {

// A field's value as one line of text (joins as numbers between blanks).
std::string PlainValue(const FoundRecord& r, Field field, bool raw) {
  switch (field) {
    case Field::kRecord:
      // Slots count from 0 and record numbers from 1: slot 0 is written as 1.
      return std::to_string(r.slot + 1);
    case Field::kDate:
      // Without a date the column stays empty, where AppendJsonObject writes null.
      return IsoDate(r.record.index).value_or("");
    case Field::kJoins: {
      std::string text;
      for (int n : JoinedRecords(r.record.data)) {
        if (!text.empty()) text += ' ';
        text += std::to_string(n);
      }
      return text;
    }
    default: {
      const std::string stored = StoredText(r.record, field);
      return raw ? stored : input::Cp437ToUtf8(stored);
    }
  }
}

// Code points, which is what a terminal's columns count for these texts.
size_t Columns(std::string_view utf8) {
  // UTF-8 continuation bytes have the top bits 10 and are left out, so the two bytes C3 A9 count
  // as one column.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Quotes a value only when a comma, quote or line break would be misread, doubling the quotes
// inside: say "hi" becomes "say ""hi""".
std::string CsvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// Each tab, CR or LF becomes one blank, so a CR LF pair leaves two. Aligned uses this too, as a
// line break inside a value would split its row.
std::string TsvField(std::string value) {
  std::replace_if(
      value.begin(), value.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return value;
}

// A JSON string (RFC 8259). The texts are well-formed UTF-8 already (converted from the PC
// character set), so only the quote, the backslash and the control characters need escapes.
// Written here rather than through a JSON library's document objects, which cost ten times the
// time for an export of 32,000 records; the tests read what is written with a real JSON reader.
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t plain = 0;  // the run of characters that need no escape, appended at once
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Bytes of 0x80 and above, the parts of longer UTF-8 sequences, count as plain. That needs the
    // unsigned cast: as negative chars they would be below 0x20 and be escaped one by one.
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    // In a"b the quote at i = 1 first sends out the run "a", then plain moves to 2, past the
    // quote; the append after the loop brings the b.
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
  }
  out.append(text.substr(plain));
  out += '"';
}

// A stored text in UTF-8; most texts are plain ASCII, which is the same in both.
void AppendUtf8Text(std::string& out, std::string_view cp437) {
  if (input::IsAscii(cp437)) {
    AppendJsonString(out, cp437);
  } else {
    AppendJsonString(out, input::Cp437ToUtf8(cp437));
  }
}

// "{"name": and ,"name": for each field, made once per output.
std::vector<std::string> JsonKeys(const std::vector<Field>& fields) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string key(1, i == 0 ? '{' : ',');
    AppendJsonString(key, FieldName(fields[i]));
    key += ':';
    keys.push_back(std::move(key));
  }
  return keys;
}

// Keys must come from JsonKeys for this same field list: keys[i] is paired with fields[i], and
// keys[0] carries the opening brace.
void AppendJsonObject(std::string& out, const FoundRecord& r, const std::vector<Field>& fields,
                      const std::vector<std::string>& keys) {
  // With no fields there is no key to bring the brace, and the object is {}.
  if (fields.empty()) out += '{';
  for (size_t i = 0; i < fields.size(); ++i) {
    out += keys[i];
    switch (fields[i]) {
      case Field::kRecord:
        out += std::to_string(r.slot + 1);
        break;
      case Field::kDate: {
        const std::optional<std::string> date = IsoDate(r.record.index);
        if (date) {
          AppendJsonString(out, *date);
        } else {
          out += "null";
        }
        break;
      }
      case Field::kJoins: {
        out += '[';
        bool first = true;
        for (int n : JoinedRecords(r.record.data)) {
          if (!first) out += ',';
          first = false;
          out += std::to_string(n);
        }
        out += ']';
        break;
      }
      default:
        AppendUtf8Text(out, StoredView(r.record, fields[i]));
    }
  }
  out += '}';
}

// The header line is written even when there are no records. Separators go before every field but
// the first, so an empty value still keeps its column.
std::string Separated(const std::vector<FoundRecord>& records, const std::vector<Field>& fields,
                      bool raw, bool csv) {
  std::string out;
  const std::string_view separator = csv ? "," : "\t";
  const std::string_view line_end = csv ? "\r\n" : "\n";
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    out += FieldName(fields[i]);
  }
  out += line_end;
  for (const FoundRecord& r : records) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += separator;
      const std::string value = PlainValue(r, fields[i], raw);
      // Quoting or blanking comes after the value is made, so separators inside a converted text
      // are caught as well.
      out += csv ? CsvField(value) : TsvField(value);
    }
    out += line_end;
  }
  return out;
}

// Works in two passes, because a column's width is known only after every row is made. Blanks at a
// line's end are stripped, so a row whose last fields are empty stops at its last text. There is
// no header line.
std::string Aligned(const std::vector<FoundRecord>& records, const std::vector<Field>& fields,
                    bool raw) {
  std::vector<std::vector<std::string>> rows;
  std::vector<size_t> widths(fields.size(), 0);
  for (const FoundRecord& r : records) {
    std::vector<std::string> row;
    for (size_t i = 0; i < fields.size(); ++i) {
      row.push_back(TsvField(PlainValue(r, fields[i], raw)));
      // Measured after TsvField, on the very text that is written, so the subtraction for pad
      // below cannot go under zero.
      widths[i] = std::max(widths[i], Columns(row.back()));
    }
    rows.push_back(std::move(row));
  }
  std::string out;
  for (const std::vector<std::string>& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += "  ";
      // Numbers stand right-aligned, texts left-aligned; the last column is not padded.
      const size_t pad = widths[i] - Columns(row[i]);
      // With record numbers 7 and 120 the width is 3, and 7 gets two blanks before it.
      if (fields[i] == Field::kRecord) line.append(pad, ' ');
      line += row[i];
      if (fields[i] != Field::kRecord && i + 1 < row.size()) line.append(pad, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace

// Names must match exactly, in lower case; RunQdQuery makes an error message of an empty result.
std::optional<Format> FormatNamed(std::string_view name) {
  if (name == "text") return Format::kText;
  if (name == "tsv") return Format::kTsv;
  if (name == "csv") return Format::kCsv;
  if (name == "json") return Format::kJson;
  if (name == "jsonl") return Format::kJsonl;
  return std::nullopt;
}

// RunQdQuery also calls this, to know which halves of the records to read, so both must get the
// same answer for a format.
std::vector<Field> DefaultFields(Format format) {
  if (format == Format::kText) return {Field::kRecord, Field::kDate, Field::kKey, Field::kTopic};
  return {kAllFields.begin(), kAllFields.end()};
}

std::string FormatRecords(const std::vector<FoundRecord>& records, const OutputOptions& options) {
  const std::vector<Field> fields =
      options.fields.empty() ? DefaultFields(options.format) : options.fields;
  switch (options.format) {
    case Format::kText:
      return Aligned(records, fields, options.raw);
    case Format::kTsv:
      return Separated(records, fields, options.raw, false);
    case Format::kCsv:
      return Separated(records, fields, options.raw, true);
    case Format::kJson: {
      const std::vector<std::string> keys = JsonKeys(fields);
      std::string out = "[";
      // A starting size to save regrowing; the string still grows past it when records are longer.
      out.reserve(records.size() * 600);
      for (size_t i = 0; i < records.size(); ++i) {
        // The comma goes before each later object, so none trails the last. No records at all
        // gives "[]" and a line end.
        out += i == 0 ? "\n" : ",\n";
        AppendJsonObject(out, records[i], fields, keys);
      }
      out += records.empty() ? "]\n" : "\n]\n";
      return out;
    }
    case Format::kJsonl: {
      const std::vector<std::string> keys = JsonKeys(fields);
      std::string out;
      out.reserve(records.size() * 600);
      for (const FoundRecord& r : records) {
        AppendJsonObject(out, r, fields, keys);
        out += '\n';
      }
      return out;
    }
  }
  return "";
}

}  // namespace query
