/*
 * Reads the text in one pass, with a single index moving through rows, fields and, inside quotes,
 * single characters. The line number and the start of the current line move along with it, so that
 * a field or an error can be placed. The first error ends the reading, and the rows finished
 * before it stay in the document beside the error.
 */
#include "query/csv_reader.h"

namespace query {

CsvDocument ReadCsv(std::string_view text) {
  CsvDocument doc;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t i = 0;
  int line = 1;
  size_t line_start = 0;
  const auto column = [&](size_t at) { return static_cast<int>(at - line_start) + 1; };
  while (i < text.size()) {
    CsvRow row;
    for (;;) {
      CsvField field{"", line, column(i)};
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) {
            doc.error = "a quoted field is not closed";
            doc.error_line = field.line;
            doc.error_column = field.column;
            return doc;
          }
          const char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              field.value += '"';
              ++i;
              continue;
            }
            break;
          }
          // A line break inside quotes belongs to the value but still starts a new line of the
          // text, so later positions stay right.
          if (c == '\n') {
            ++line;
            line_start = i;
          }
          field.value += c;
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          doc.error = "text after a closing quote";
          doc.error_line = line;
          doc.error_column = column(i);
          return doc;
        }
      } else {
        const size_t end = text.find_first_of(",\r\n", i);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        field.value.assign(text.substr(i, stop - i));
        i = stop;
      }
      row.push_back(std::move(field));
      // After a comma another field is read even at the end of the text: "a," gives two fields,
      // the second empty.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    ++line;
    line_start = i;
    // A line with nothing on it (the blank line some writers leave at the end) is no record.
    if (!(row.size() == 1 && row[0].value.empty())) doc.rows.push_back(std::move(row));
  }
  return doc;
}

}  // namespace query
