// The records found, written in the format asked: aligned text columns, TSV, CSV (RFC 4180),
// a JSON array or JSON Lines. Texts go from the PC character set to UTF-8 unless raw bytes
// are asked for (not in JSON, which must be UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/fields.h"
#include "store/database.h"

namespace query {

enum class Format { kText, kTsv, kCsv, kJson, kJsonl };
std::optional<Format> FormatNamed(std::string_view name);

struct OutputOptions {
  Format format = Format::kText;
  std::vector<Field> fields;  // empty: the format's own choice
  bool raw = false;
};

// The fields written when none were asked for: the record number, date, Key and Topic as
// text, every field otherwise.
std::vector<Field> DefaultFields(Format format);

struct FoundRecord {
  int slot = 0;
  store::Record record;
};

std::string FormatRecords(const std::vector<FoundRecord>& records, const OutputOptions& options);

}  // namespace query
