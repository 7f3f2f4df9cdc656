// The fields of a record as qdquery names them, in the order the options and the formats use
// them, and each field's text as qdquery writes it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"

namespace query {

enum class Field {
  kRecord,
  kDate,
  kKey,
  kTopic,
  kSupp1,
  kSupp2,
  kSupp3,
  kNote1,
  kNote2,
  kNote3,
  kNote4,
  kProgram,
  kParameters,
  kJoins,
};

inline constexpr std::array<Field, 14> kAllFields = {
    Field::kRecord, Field::kDate,    Field::kKey,        Field::kTopic, Field::kSupp1,
    Field::kSupp2,  Field::kSupp3,   Field::kNote1,      Field::kNote2, Field::kNote3,
    Field::kNote4,  Field::kProgram, Field::kParameters, Field::kJoins};

std::string_view FieldName(Field field);
std::optional<Field> FieldNamed(std::string_view name);

// The texts a record stores (the Key, the Topic, ...), in the PC character set; empty for the
// record number, the date and the joins, which are not texts.
bool IsText(Field field);
std::string StoredText(const store::Record& record, Field field);
// The same without a copy, valid while the record lives.
std::string_view StoredView(const store::Record& record, Field field);
// Where a text goes when a record is built (IsText fields only); the text is already cut to
// the field's capacity.
void SetStoredText(store::Record& record, Field field, std::string_view cp437);
size_t Capacity(Field field);  // characters a text field holds

// The date as ISO 8601 "YYYY-MM-DD", zeros standing for the parts a record leaves empty
// ("0000-12-25" for Christmas of no year); none for an undated record (day, month and year 0).
std::optional<std::string> IsoDate(const store::IndexEntry& index);
// The record numbers (slot + 1) its joins name, in their order.
std::vector<int> JoinedRecords(const store::DataRecord& data);

}  // namespace query
