// A CSV reader for imports (RFC 4180): fields separated by commas, records by CR LF or LF,
// double quotes around a field that holds commas, quotes (doubled) or line breaks. A UTF-8
// byte order mark at the start is skipped. Each field keeps the line and column where it
// starts, for the messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace query {

struct CsvField {
  std::string value;
  int line = 0, column = 0;  // 1-based; the column counts bytes
};
using CsvRow = std::vector<CsvField>;

struct CsvDocument {
  std::vector<CsvRow> rows;
  std::string error;  // empty when the text was read whole
  int error_line = 0, error_column = 0;
};

CsvDocument ReadCsv(std::string_view text);

}  // namespace query
